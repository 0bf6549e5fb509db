#include "editor/connect_key_boxes.hpp"

#include <cstdint>

#include "editor/sequence_controls.hpp"

namespace talverk::editor {
namespace {

using image::Sequence;
using keys::HeldKey;

void ConnectSequenceBox(form::KeyBox& box, Sequence sequence, keys::SequenceCapture& capture) {
    box.onKeyPress([&capture, sequence](std::uint8_t keyCode, std::uint8_t modifiers) {
        capture.keyPress(sequence, keyCode, modifiers);
    });
    box.onKeyRelease([&capture, sequence](std::uint8_t keyCode, std::uint8_t modifiers) {
        capture.keyRelease(sequence, keyCode, modifiers);
    });
    box.onDoubleClick([&capture, sequence] { capture.doubleClick(sequence); });
}

void ConnectHeldKeyBox(form::KeyBox& box, HeldKey field, keys::SingleKeyFields& singleKeys) {
    box.onKeyPress([&singleKeys, field](std::uint8_t keyCode, std::uint8_t modifiers) {
        singleKeys.keyPress(field, keyCode, modifiers);
    });
    box.onKeyRelease([&singleKeys, field](std::uint8_t keyCode, std::uint8_t modifiers) {
        singleKeys.keyRelease(field, keyCode, modifiers);
    });
    box.onDoubleClick([&singleKeys, field] { singleKeys.doubleClick(field); });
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
        ConnectSequenceBox(SequenceBox(form, sequence), sequence, capture);
    }
    for (std::size_t track = 0; track < form::kTrackCount; ++track) {
        BlankWhenSwitchedOff(form.SuffixText[track], image::SuffixTK(track), stringEditing);
    }
    BlankWhenSwitchedOff(form.PreambleText, Sequence::kPreamble, stringEditing);

    ConnectHeldKeyBox(form.CRCodeText, HeldKey::kCRCode, singleKeys);
    ConnectHeldKeyBox(form.ExpDateSeparatorText, HeldKey::kSeparator, singleKeys);
    form.SetKeyText.onKeyPress([&singleKeys](std::uint8_t keyCode, std::uint8_t modifiers) {
        singleKeys.setKeyPress(keyCode, modifiers);
    });
    form.SetKeyText.onDoubleClick([&singleKeys] { singleKeys.ClearSetKey(); });
}

}  // namespace talverk::editor
