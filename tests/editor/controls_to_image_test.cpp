/*
 * Checks the two steps that settle the window's state into the image. ControlsToImage folds
 * captured key sequences into their bytes, while PreWriteConsistency repairs settings left half
 * done or switches them off, changing controls and image together. The first accepts unfinished
 * settings, the second does not.
 */
#include "editor/controls_to_image.hpp"

#include <gtest/gtest.h>

#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

using image::Sequence;

class ControlsToImageTest : public testing::Test, protected fakes::EditorHarness {};

TEST_F(ControlsToImageTest, CapturedKeysReachTheImageOnlyWhenFolded) {
    form.PrefixCheck[1].setChecked(true);
    form.PrefixText[1].keyPress(65, 0);
    form.ChangeCRCodeOption.select(0);
    form.CRCodeText.keyPress(16, 1);
    form.CRCodeText.keyPress(65, 1);
    EXPECT_EQ(image[12], 0) << "a sequence waits for the fold";

    editor.ControlsToImage();
    EXPECT_EQ(image[12], 0x1C);
    EXPECT_EQ(image[93], 0x9C);
    // Folding puts the cursor back to 0, so the next key replaces the old sequence: B lands in
    // byte 12 instead of following A into byte 13.
    EXPECT_EQ(editor.sequences().buffer(Sequence::kPrefixTK2).cursor, 0);

    // The next key starts the sequence afresh.
    form.PrefixText[1].keyPress(66, 0);
    editor.ControlsToImage();
    EXPECT_EQ(image[12], 0x32);
    EXPECT_EQ(image[13], 0x00);
}

TEST_F(ControlsToImageTest, PreWriteRestoresABlankFirstTrack) {
    form.TKOrderCombo[0].setPosition(2);
    // Blanking the first list closes the second, which is the state the check has to repair.
    form.TKOrderCombo[0].setPosition(0);
    ASSERT_FALSE(form.TKOrderCombo[1].enabled());
    editor.PreWriteConsistency();
    EXPECT_EQ(form.TKOrderCombo[0].position(), 2);
    EXPECT_TRUE(form.TKOrderCombo[1].enabled());
    EXPECT_TRUE(form.TKOrderCombo[2].enabled());
    EXPECT_EQ(image::Get(image, image::TrackOrderSlot(0)), 2);
}

TEST_F(ControlsToImageTest, PreWriteSwitchesFieldOutputOffWithoutAFirstField) {
    form.FieldOutputCheck.setChecked(true);
    ASSERT_EQ(image[94], 0x80);
    editor.PreWriteConsistency();
    EXPECT_FALSE(form.FieldOutputCheck.checked());
    EXPECT_EQ(image[94], 0x00);
}

// A save stores a half-finished row as it stands; only a write settles it.
TEST_F(ControlsToImageTest, PreWriteSwitchesOffHalfFinishedBlockRows) {
    // Row 0 lacks its start, row 1 its format and both positions, and row 2 is complete, so only
    // row 2 may stay on.
    form.BlockOutputOrderCheck[0].setChecked(true);
    form.BlockCombo[0].setPosition(1);
    form.EndText[0].setText("9");
    form.BlockOutputOrderCheck[1].setChecked(true);
    form.BlockOutputOrderCheck[2].setChecked(true);
    form.BlockCombo[2].setPosition(3);
    form.StartText[2].setText("1");
    form.EndText[2].setText("5");

    editor.ControlsToImage();
    EXPECT_EQ(image[42], 1);
    editor.PreWriteConsistency();
    EXPECT_FALSE(form.BlockOutputOrderCheck[0].checked());
    EXPECT_EQ(image[42], 0);
    // Switching the row off zeroes its format at 42 but leaves the typed end position.
    EXPECT_EQ(image[44], 9);
    EXPECT_FALSE(form.BlockOutputOrderCheck[1].checked());
    EXPECT_TRUE(form.BlockOutputOrderCheck[2].checked());
    EXPECT_EQ(image[50], 3);
}

}  // namespace
}  // namespace talverk::editor
