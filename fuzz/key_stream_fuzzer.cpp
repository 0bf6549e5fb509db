// A technician at the keyboard: presses and releases of any key with any modifiers, double-clicks
// and focus changes in the eight sequence boxes and the three single-key boxes, enable boxes and
// the key-entry mode switched between them. After every event the capture rules hold.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/window_harness.hpp"
#include "form/check_box.hpp"
#include "form/key_box.hpp"
#include "fuzz_check.hpp"
#include "image/layout.hpp"
#include "keys/key_sequences.hpp"
#include "keys/key_text.hpp"

namespace {

using talverk::fuzzing::Require;

struct Session {
    talverk::editor::fakes::EditorHarness editor;
    talverk::form::MainForm& form = editor.form;
    talverk::keys::KeySequences& sequences = editor.editor.sequences();

    std::array<talverk::form::KeyBox*, 11> keyBoxes{
        &form.PrefixText[0], &form.PrefixText[1],        &form.PrefixText[2], &form.SuffixText[0],
        &form.SuffixText[1], &form.SuffixText[2],        &form.PreambleText,  &form.PostambleText,
        &form.CRCodeText,    &form.ExpDateSeparatorText, &form.SetKeyText};
    std::array<talverk::form::CheckBox*, 9> switches{
        &form.PrefixCheck[0], &form.PrefixCheck[1], &form.PrefixCheck[2],
        &form.SuffixCheck[0], &form.SuffixCheck[1], &form.SuffixCheck[2],
        &form.PreambleCheck,  &form.PostambleCheck, &form.ALTModeCheck};
};

void RequireCaptureRules(const talverk::keys::KeySequences& sequences) {
    for (const talverk::image::Sequence sequence : talverk::image::kAllSequences) {
        const talverk::keys::SequenceBuffer& run = sequences.buffer(sequence);
        Require(run.cursor >= 0 && run.cursor <= static_cast<int>(run.bytes.size()),
                "the cursor stays within the sequence");
        if (sequences.AltMode()) {
            continue;
        }
        const std::span<const std::uint8_t> bytes(run.bytes);
        if (run.cursor > 0) {
            for (const std::uint8_t unused : bytes.subspan(run.cursor)) {
                Require(unused == 0, "nothing lies beyond the cursor of a run");
            }
        }
        for (const std::uint8_t code : bytes) {
            Require(code != talverk::keys::kSequenceEndMark, "a shown sequence holds no end mark");
        }
    }
}

// One event: what to do (low nibble: a key box, or 11 a switch, 12 a fresh show of the image,
// 13 folding the controls into the image; high bits: press, release, double-click or focus),
// then a key code and the modifier state.
void Apply(Session& s, std::uint8_t what, std::uint8_t keyCode, std::uint8_t modifiers) {
    const std::size_t target = what & 0x0F;
    if (target < s.keyBoxes.size()) {
        talverk::form::KeyBox& box = *s.keyBoxes[target];
        switch ((what >> 4) & 0x03) {
            case 0:
                box.keyPress(keyCode, modifiers & 0x07);
                break;
            case 1:
                box.keyRelease(keyCode, modifiers & 0x07);
                break;
            case 2:
                box.doubleClick();
                break;
            default:
                box.setFocus();
                break;
        }
    } else if (target == 11) {
        talverk::form::CheckBox& check = *s.switches[keyCode % s.switches.size()];
        check.setChecked(!check.checked());
    } else if (target == 12) {
        s.editor.editor.ShowConfigImage();
    } else if (target == 13) {
        s.editor.editor.ControlsToImage();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Session s;
    // Every box open for keys, in the key-entry mode the first byte picks.
    for (talverk::form::CheckBox* check : s.switches) {
        check->setChecked(check != &s.form.ALTModeCheck || (data[0] & 1) != 0);
    }
    RequireCaptureRules(s.sequences);
    for (std::size_t at = 1; at + 3 <= size; at += 3) {
        Apply(s, data[at], data[at + 1], data[at + 2]);
        RequireCaptureRules(s.sequences);
    }
    return 0;
}
