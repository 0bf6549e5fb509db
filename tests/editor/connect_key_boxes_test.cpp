/*
 * Feeds key events to the boxes of the form and checks the text shown, the bytes in the sequence
 * buffers and the single codes. A sequence box collects several codes in a buffer of its own,
 * while a single-key box holds one code; the carriage return and send key codes reach image bytes
 * 93 and 90 at once. Boxes take keys only while enabled, so the tests tick or enable them first.
 * In ALT mode, digits typed with Alt held form a character code instead.
 */
#include "editor/connect_key_boxes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "keys/key_events.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

using image::Sequence;
using keys::fakes::AltCode;
using keys::fakes::KeyEvent;
using keys::fakes::Press;
using keys::fakes::Release;
using Bytes = std::array<std::uint8_t, image::kSequenceLength>;

class ConnectKeyBoxesTest : public testing::Test, protected fakes::WindowHarness {};

// The preamble typed key by key from an empty buffer: bytes and text after each line.
TEST_F(ConnectKeyBoxesTest, WorkedSequenceInThePreambleBox) {
    constexpr std::uint8_t kShift = 16, kCtrl = 17, kEnter = 13, kA = 65, kB = 66, kZ = 90;
    constexpr std::uint8_t kOne = 49, kF1 = 112;
    // Bytes not listed are zero-filled, so each comparison also requires the rest of the buffer to
    // be empty. Shift marks a code by setting 0x80: once B follows with Shift still held, A's 0x1C
    // turns into 0x9C and B's 0x32 is stored as 0xB2. Ctrl released with no key in between takes
    // its 0x14 back, repeated presses of Z without a release add one code, and after six codes a
    // further key changes nothing.
    const struct {
        const char* action;
        std::vector<KeyEvent> events;
        Bytes bytes;
        const char* text;
    } lines[] = {
        {"press Shift", {Press(kShift, 1)}, {0x12}, "[SHF]"},
        {"press A", {Press(kA, 1)}, {0x12, 0x1C}, "[SHF]A"},
        {"release A", {Release(kA, 1)}, {0x12, 0x1C}, "[SHF]A"},
        {"press B with Shift held", {Press(kB, 1)}, {0x12, 0x9C, 0xB2}, "[SHF][A][B]"},
        {"release B, release Shift",
         {Release(kB, 1), Release(kShift, 0)},
         {0x12, 0x9C, 0xB2},
         "[SHF][A][B]"},
        {"press Enter", {Press(kEnter)}, {0x12, 0x9C, 0xB2, 0x5A}, "[SHF][A][B][ENT]"},
        {"press Ctrl", {Press(kCtrl, 2)}, {0x12, 0x9C, 0xB2, 0x5A, 0x14}, "[SHF][A][B][ENT][Ctl]"},
        {"release Ctrl", {Release(kCtrl, 0)}, {0x12, 0x9C, 0xB2, 0x5A}, "[SHF][A][B][ENT]"},
        {"hold Z",
         {Press(kZ), Press(kZ), Press(kZ)},
         {0x12, 0x9C, 0xB2, 0x5A, 0x1A},
         "[SHF][A][B][ENT]Z"},
        {"press 1", {Press(kOne)}, {0x12, 0x9C, 0xB2, 0x5A, 0x1A, 0x16}, "[SHF][A][B][ENT]Z1"},
        {"press any further key",
         {Press(kF1)},
         {0x12, 0x9C, 0xB2, 0x5A, 0x1A, 0x16},
         "[SHF][A][B][ENT]Z1"},
    };
    form.PreambleCheck.setChecked(true);
    ASSERT_TRUE(form.PreambleText.hasFocus());
    // The buffer carries over from line to line, so their order matters and one wrong line can
    // make later ones fail too.
    for (const auto& line : lines) {
        SCOPED_TRACE(line.action);
        keys::fakes::Send(form.PreambleText, line.events);
        EXPECT_EQ(sequences.buffer(Sequence::kPreamble).bytes, line.bytes);
        EXPECT_EQ(form.PreambleText.text(), line.text);
    }
}

TEST_F(ConnectKeyBoxesTest, EverySequenceBoxCapturesIntoItsOwnBuffer) {
    for (std::size_t track = 0; track < form::kTrackCount; ++track) {
        form.PrefixCheck[track].setChecked(true);
        form.SuffixCheck[track].setChecked(true);
    }
    form.PostambleCheck.setChecked(true);
    // Each box gets a different key, so a box wired to another's buffer shows up: prefix and
    // suffix of the three tracks take A to F in turn, and the postamble gets G.
    std::uint8_t keyCode = 65;
    auto type = [&](form::KeyBox& box) {
        box.keyPress(keyCode, 0);
        box.keyRelease(keyCode, 0);
        ++keyCode;
    };
    for (std::size_t track = 0; track < form::kTrackCount; ++track) {
        type(form.PrefixText[track]);
        type(form.SuffixText[track]);
    }
    type(form.PostambleText);

    EXPECT_EQ(sequences.buffer(Sequence::kPrefixTK1).bytes[0], 0x1C);  // A
    EXPECT_EQ(sequences.buffer(Sequence::kSuffixTK1).bytes[0], 0x32);  // B
    EXPECT_EQ(sequences.buffer(Sequence::kSuffixTK3).bytes[0], 0x2B);  // F
    EXPECT_EQ(form.PostambleText.text(), "G");
    // No key went to the preamble, so a code here would have come from another box.
    EXPECT_EQ(sequences.buffer(Sequence::kPreamble).bytes[0], 0);

    form.SuffixText[2].doubleClick();
    EXPECT_EQ(form.SuffixText[2].text(), "");
    EXPECT_EQ(sequences.buffer(Sequence::kSuffixTK3).bytes[0], 0);
}

TEST_F(ConnectKeyBoxesTest, SwitchedOffBoxesTakeNoKeys) {
    // Nothing has been ticked or enabled, so the boxes must refuse a key even when it is delivered
    // to them directly.
    form.PrefixText[0].keyPress(65, 0);
    form.CRCodeText.keyPress(65, 0);
    EXPECT_EQ(sequences.buffer(Sequence::kPrefixTK1).bytes[0], 0);
    EXPECT_EQ(sequences.CRCodeValue(), 0);
}

TEST_F(ConnectKeyBoxesTest, SingleKeyBoxesReachTheirFields) {
    form.CRCodeText.setEnabled(true);
    form.ExpDateSeparatorText.setEnabled(true);
    form.SetKeyText.setEnabled(true);

    // The second argument, 1, says that Shift is down, so A's 0x1C is stored as 0x1C | 0x80 =
    // 0x9C.
    form.CRCodeText.keyPress(65, 1);
    form.ExpDateSeparatorText.keyPress(189, 0);
    form.SetKeyText.keyPress(13, 0);
    EXPECT_EQ(form.CRCodeText.text(), "[SHF][A]");
    EXPECT_EQ(image[93], 0x9C);
    EXPECT_EQ(form.ExpDateSeparatorText.text(), "-");
    EXPECT_EQ(sequences.SeparatorValue(), 0x4E);
    EXPECT_EQ(form.SetKeyText.text(), "[ENT]");
    EXPECT_EQ(image[90], 0x5A);

    form.CRCodeText.doubleClick();
    form.SetKeyText.doubleClick();
    EXPECT_EQ(form.CRCodeText.text(), "");
    EXPECT_EQ(sequences.CRCodeValue(), 0);
    EXPECT_EQ(form.SetKeyText.text(), "");
    EXPECT_EQ(image[90], 0);
    // The separator was not double-clicked, so clearing the other two must leave its key alone.
    EXPECT_EQ(form.ExpDateSeparatorText.text(), "-");
}

// Keys still down when the keyboard leaves a box come up elsewhere, where the box never sees them:
// what they began must not reach the next key, whichever box it goes to.
TEST(ConnectKeyBoxes, KeysDownWhenTheKeyboardLeavesABoxLeaveNothingBehind) {
    enum class At { kPrefix1, kPrefix2, kPreamble, kSeparator, kOtherWindow };
    constexpr std::uint8_t kAlt = 18, kA = 65, kPad6 = 102, kPad7 = 103;
    struct Step {
        // kOtherWindow: the keyboard goes to another window and comes back.
        At at;
        std::vector<KeyEvent> events;
    };
    // An ALT entry begun with 6, and its 7 and Alt's release after the cut.
    const std::vector<KeyEvent> altSix{Press(kAlt, 4), Press(kPad6, 4), Release(kPad6, 4)};
    const std::vector<KeyEvent> sevenAndAltUp{Press(kPad7, 4), Release(kPad7, 4), Release(kAlt)};
    // In the ALT cases the entry {6, 8} makes code 68, "D"; a 6 left over from the cut entry would
    // spoil that number, and the 7 typed after the cut must not complete an entry. In the last
    // case, a box that still believed A was down would take the final press for a repeat and show
    // "AA".
    const struct {
        const char* name;
        bool altMode;
        std::vector<Step> steps;
        std::vector<std::pair<At, std::string>> shown;
    } cases[] = {
        {"ALT entry cut by a click into another prefix",
         true,
         {{At::kPrefix1, altSix}, {At::kPrefix2, sevenAndAltUp}, {At::kPrefix1, AltCode({6, 8})}},
         {{At::kPrefix1, "D"}, {At::kPrefix2, ""}}},
        {"ALT entry cut in the preamble, the next in the separator",
         true,
         {{At::kPreamble, altSix},
          {At::kSeparator, sevenAndAltUp},
          {At::kSeparator, AltCode({6, 8})}},
         {{At::kPreamble, ""}, {At::kSeparator, "D"}}},
        {"ALT entry cut by another window",
         true,
         {{At::kPreamble, altSix},
          {At::kOtherWindow, {}},
          {At::kPreamble, sevenAndAltUp},
          {At::kPreamble, AltCode({6, 8})}},
         {{At::kPreamble, "D"}}},
        {"key held into another prefix",
         false,
         {{At::kPrefix1, {Press(kA), Release(kA), Press(kA)}},
          {At::kPrefix2, {Release(kA)}},
          {At::kPrefix1, {Press(kA), Release(kA)}}},
         {{At::kPrefix1, "AAA"}, {At::kPrefix2, ""}}},
    };
    // Takes the form as an argument because each case builds its own harness. kOtherWindow is
    // listed just to cover the enum: the step loop deals with it before asking for a box.
    auto box = [](form::MainForm& form, At at) -> form::KeyBox& {
        switch (at) {
            case At::kPrefix1:
                return form.PrefixText[0];
            case At::kPrefix2:
                return form.PrefixText[1];
            case At::kSeparator:
                return form.ExpDateSeparatorText;
            case At::kPreamble:
            case At::kOtherWindow:
                break;
        }
        return form.PreambleText;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so that no text or pressed key passes from one to the
        // next.
        fakes::WindowHarness h;
        h.form.PrefixCheck[0].setChecked(true);
        h.form.PrefixCheck[1].setChecked(true);
        h.form.PreambleCheck.setChecked(true);
        h.form.ExpDateSeparatorText.setEnabled(true);
        h.sequences.SetAltMode(c.altMode);
        form::KeyBox* focused = nullptr;
        for (const Step& step : c.steps) {
            // A case must not begin with this step, because focused is null until an earlier step
            // has picked a box.
            if (step.at == At::kOtherWindow) {
                // The box keeps the focus meanwhile.
                focused->forgetPressedKeys();
                continue;
            }
            focused = &box(h.form, step.at);
            // Moving the focus takes the keyboard from the previous box while its keys may still
            // be down, which is the cut being tested.
            focused->setFocus();
            keys::fakes::Send(*focused, step.events);
        }
        for (const auto& [at, text] : c.shown) {
            EXPECT_EQ(box(h.form, at).text(), text);
        }
    }
}

TEST_F(ConnectKeyBoxesTest, AltModeLocksTheCountryAndEmptiesAllButTheSendKey) {
    // Both boxes get the same text, so the difference after the switch comes from ALT mode alone:
    // the carriage return box is emptied and the send key box is spared.
    form.SetKeyText.setText("[ENT]");
    form.CRCodeText.setText("[ENT]");
    form.PrefixCheck[0].setChecked(true);
    form.PrefixText[0].keyPress(65, 0);

    sequences.SetAltMode(true);
    EXPECT_FALSE(form.CountryCombo.enabled());
    EXPECT_EQ(form.PrefixText[0].text(), "");
    EXPECT_EQ(form.CRCodeText.text(), "");
    EXPECT_EQ(form.SetKeyText.text(), "[ENT]");

    // Digits 1 and 0 make code 10, the line feed, which the box holds as the character itself and
    // not as a bracketed name.
    keys::fakes::Send(form.PrefixText[0], keys::fakes::AltCode({1, 0}));
    EXPECT_EQ(form.PrefixText[0].text(), "\n");

    sequences.SetAltMode(false);
    EXPECT_TRUE(form.CountryCombo.enabled());
}

}  // namespace
}  // namespace talverk::editor
