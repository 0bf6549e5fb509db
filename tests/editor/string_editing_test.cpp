/*
 * Drives the form's controls as a user would and checks what string editing does to the boxes, the
 * key buffers and the focus. Ticks, key presses and clicks go into the harness's form; results are
 * read back from the controls and from `sequences`, where each sequence has its bytes and a
 * cursor. Each test gets a fresh harness, while the steps inside one test build on each other.
 */
#include "editor/string_editing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "editor/sequence_controls.hpp"
#include "form/control_catalogue.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

using image::Sequence;
using testing::Each;

// The harness has a member called `image`, yet `image::kAllSequences` inside a test still means
// the namespace, because a name before `::` is looked up only among namespaces and types.
class StringEditingTest : public testing::Test, protected fakes::WindowHarness {};

class EnableCheckCases : public StringEditingTest, public testing::WithParamInterface<Sequence> {};

TEST_P(EnableCheckCases, TickingOpensTheBoxAndUntickingEmptiesIt) {
    const Sequence sequence = GetParam();
    form::CheckBox& check = EnableCheck(form, sequence);
    form::KeyBox& box = SequenceBox(form, sequence);
    ASSERT_FALSE(box.enabled());

    check.setChecked(true);
    EXPECT_TRUE(box.enabled());
    EXPECT_FALSE(box.tabStop());
    EXPECT_TRUE(box.hasFocus());
    box.keyPress(65, 0);
    box.keyRelease(65, 0);
    EXPECT_EQ(box.text(), "A");

    check.setChecked(false);
    EXPECT_FALSE(box.enabled());
    EXPECT_FALSE(box.hasFocus());
    EXPECT_EQ(box.text(), "");
    // All bytes must be zero, not only those before the cursor, or keys left behind could show up
    // in the box again.
    EXPECT_THAT(sequences.buffer(sequence).bytes, Each(0));
    EXPECT_EQ(sequences.buffer(sequence).cursor, 0);

    // Nothing of the old sequence comes back with the next tick.
    check.setChecked(true);
    EXPECT_EQ(box.text(), "");
}

INSTANTIATE_TEST_SUITE_P(AllSequences, EnableCheckCases, testing::ValuesIn(image::kAllSequences));

TEST_F(StringEditingTest, TickingKeepsTheSequenceButTheNextKeyStartsAfresh) {
    sequences.buffer(Sequence::kPrefixTK1) = {{0x12, 0x1C}, 2};
    form.PrefixCheck[0].setChecked(true);
    EXPECT_EQ(form.PrefixText[0].text(), "[SHF]A");
    // The cursor returns to 0 while the bytes stay. The box therefore still shows both keys, but
    // the next key replaces them: the text becomes "C", not "[SHF]AC".
    EXPECT_EQ(sequences.buffer(Sequence::kPrefixTK1).cursor, 0);

    form.PrefixText[0].keyPress(67, 0);
    EXPECT_EQ(form.PrefixText[0].text(), "C");
}

TEST_F(StringEditingTest, PostambleTextIsRemovedWhileUnticked) {
    form.PostambleText.setText("x");
    EXPECT_EQ(form.PostambleText.text(), "");
    form.PostambleCheck.setChecked(true);
    form.PostambleText.setText("x");
    EXPECT_EQ(form.PostambleText.text(), "x");
}

// A box that takes the focus while unticked shows nothing; the buffer is left alone. The prefix
// boxes have no such rule.
TEST_F(StringEditingTest, SuffixAndPreambleBoxesBlankWhenFocusedWhileUnticked) {
    for (Sequence sequence : image::kAllSequences) {
        if (sequence == Sequence::kPostamble) {
            continue;  // its text is guarded on every change instead
        }
        SCOPED_TRACE(static_cast<int>(sequence));
        form::KeyBox& box = SequenceBox(form, sequence);
        sequences.buffer(sequence).bytes = {0x1C};
        // Enabled by hand, because without its tick a box starts disabled and this test ticks
        // nothing.
        box.setEnabled(true);
        box.setText("A");
        box.setFocus();
        const bool guarded = sequence != Sequence::kPrefixTK1 && sequence != Sequence::kPrefixTK2 &&
                             sequence != Sequence::kPrefixTK3;
        EXPECT_EQ(box.text(), guarded ? "" : "A");
        EXPECT_EQ(box.enabled(), !guarded);
        EXPECT_EQ(sequences.buffer(sequence).bytes[0], 0x1C);
    }
}

TEST_F(StringEditingTest, ManualSettingPageTakesTheFocus) {
    form.SSTab1.setCurrentTab(1);
    EXPECT_FALSE(form.SSTab1.tabStop());
    EXPECT_EQ(form.focusOwner(), nullptr);

    form.SSTab1.setCurrentTab(form::kManualSettingTab);
    EXPECT_TRUE(form.ManualSettingText.hasFocus());

    form.ClearCmdBtn.setFocus();
    // A mouse release on the tab control moves the focus to the text only on the manual setting
    // page; on tab 0, below, the button keeps it.
    form.SSTab1.mouseButtonReleased();
    EXPECT_TRUE(form.ManualSettingText.hasFocus());

    form.SSTab1.setCurrentTab(0);
    form.ClearCmdBtn.setFocus();
    form.SSTab1.mouseButtonReleased();
    EXPECT_TRUE(form.ClearCmdBtn.hasFocus());
}

TEST_F(StringEditingTest, TypedCardDataAlwaysLandsAtTheEnd) {
    form::TextBox& text = form.ManualSettingText;
    text.setText("%B123");
    EXPECT_EQ(text.selectionStart(), 5u);
    // Together with the longer text this acts out typing in the middle. The new text has 6
    // characters, so the caret must end at 6 with nothing selected.
    text.setSelection(2, 1);
    text.setText("%Bx123");
    EXPECT_EQ(text.selectionStart(), 6u);
    EXPECT_EQ(text.selectionLength(), 0u);
}

TEST_F(StringEditingTest, ClearEmptiesManualSettingAndLeavesTheCaretThere) {
    form.ManualSettingText.setText("%B123?");
    form.ClearCmdBtn.setFocus();
    form.ClearCmdBtn.click();
    EXPECT_EQ(form.ManualSettingText.text(), "");
    EXPECT_TRUE(form.ManualSettingText.hasFocus());
}

}  // namespace
}  // namespace talverk::editor
