#include "editor/connect_key_boxes.hpp"

#include <cstdint>

#include "editor/sequence_controls.hpp"

namespace talverk::editor {
namespace {

using image::Sequence;
using keys::HeldKey;

// The box's keys and double-clicks go to `keys`, for the sequence or held key the box shows; the
// keys it loses end what they began in `capture`, which keeps the state all ten boxes share.
template <class Keys, class Target>
void ConnectKeyEvents(form::KeyBox& box, Keys& keys, Target target,
                      keys::SequenceCapture& capture) {
    box.onKeyPress([&keys, target](std::uint8_t keyCode, std::uint8_t modifiers) {
        keys.keyPress(target, keyCode, modifiers);
    });
    box.onKeyRelease([&keys, target](std::uint8_t keyCode, std::uint8_t modifiers) {
        keys.keyRelease(target, keyCode, modifiers);
    });
    box.onDoubleClick([&keys, target] { keys.doubleClick(target); });
    box.onKeyboardLost([&capture] { capture.keyboardLost(); });
}

// A box that takes the focus while its check box is clear shows nothing; its buffer stays.
void BlankWhenSwitchedOff(form::KeyBox& box, Sequence sequence, StringEditing& stringEditing) {
    box.onFocusGained([&box, &stringEditing, sequence] {
        if (!stringEditing.sync(sequence)) {
            box.setText({});
        }
    });
}

}  // namespace

void ConnectKeyBoxes(form::MainForm& form, keys::SequenceCapture& capture,
                     keys::SingleKeyFields& singleKeys, StringEditing& stringEditing) {
    for (Sequence sequence : image::kAllSequences) {
        ConnectKeyEvents(SequenceBox(form, sequence), capture, sequence, capture);
    }
    for (std::size_t track = 0; track < form::kTrackCount; ++track) {
        BlankWhenSwitchedOff(form.SuffixText[track], image::SuffixTK(track), stringEditing);
    }
    BlankWhenSwitchedOff(form.PreambleText, Sequence::kPreamble, stringEditing);

    ConnectKeyEvents(form.CRCodeText, singleKeys, HeldKey::kCRCode, capture);
    ConnectKeyEvents(form.ExpDateSeparatorText, singleKeys, HeldKey::kSeparator, capture);
    form.SetKeyText.onKeyPress([&singleKeys](std::uint8_t keyCode, std::uint8_t modifiers) {
        singleKeys.setKeyPress(keyCode, modifiers);
    });
    form.SetKeyText.onDoubleClick([&singleKeys] { singleKeys.ClearSetKey(); });
}

}  // namespace talverk::editor
