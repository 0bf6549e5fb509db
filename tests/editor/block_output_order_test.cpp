/*
 * Drives single rows of the block output controls through the editor harness and checks the
 * controls together with the image bytes behind them. A row uses three neighbouring bytes: its
 * format at 42 + 4 * row, then start, then end. Changes take effect at once, so the tests read the
 * image right after setText or setPosition, with no save step. A refused position, a blank format
 * or an unticked box switches the row off.
 */
#include "editor/block_output_order.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_messages.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

class BlockOutputOrderTest : public testing::Test, protected fakes::EditorHarness {
  protected:
    // The user ticks the row and picks a format.
    void switchOn(std::size_t row, int format) {
        form.BlockOutputOrderCheck[row].setChecked(true);
        form.BlockCombo[row].setPosition(format);
    }

    // Looks at the controls alone. Switching off zeroes the format byte but leaves stored
    // positions in the image, so callers check the bytes themselves.
    void expectOff(std::size_t row) {
        EXPECT_FALSE(form.BlockOutputOrderCheck[row].checked());
        EXPECT_EQ(form.BlockCombo[row].position(), 0);
        EXPECT_EQ(form.StartText[row].text(), "");
        EXPECT_EQ(form.EndText[row].text(), "");
        EXPECT_FALSE(form.BlockCombo[row].enabled());
        EXPECT_FALSE(form.StartText[row].enabled());
        EXPECT_FALSE(form.EndText[row].enabled());
    }
};

TEST_F(BlockOutputOrderTest, TickingOpensTheRowAndWritesNothing) {
    // A full copy, so the comparison below catches a change to any byte, not just to those of row
    // 3.
    const image::ConfigImage before = image;
    form.BlockOutputOrderCheck[3].setChecked(true);
    EXPECT_TRUE(form.BlockCombo[3].enabled());
    EXPECT_TRUE(form.StartText[3].enabled());
    EXPECT_TRUE(form.EndText[3].enabled());
    EXPECT_EQ(image, before);
}

TEST_F(BlockOutputOrderTest, TradeShowIsStoredAsSix) {
    switchOn(4, 4);
    // The format byte of row 4 is 42 + 4 * 4 = 58. List position 4 is stored as 6, while position
    // 2 is stored unchanged.
    EXPECT_EQ(image[58], 6);
    form.BlockCombo[4].setPosition(2);
    EXPECT_EQ(image[58], 2);
}

// Each keystroke runs the check; the third digit of "120" fails and switches the row off.
TEST_F(BlockOutputOrderTest, TypingAPositionDigitByDigit) {
    switchOn(0, 3);
    form.StartText[0].setText("1");
    EXPECT_EQ(image[43], 1);
    form.StartText[0].setText("12");
    EXPECT_EQ(image[43], 12);
    form.StartText[0].setText("120");
    EXPECT_EQ(form.StatusBar.status(), kInputDataError);
    expectOff(0);
    EXPECT_EQ(image[42], 0);
    EXPECT_EQ(image[43], 12);
}

TEST_F(BlockOutputOrderTest, EndPositionBounds) {
    switchOn(8, 1);
    form.EndText[8].setText("109");
    // 109 is the highest position accepted; the end byte of row 8 is 42 + 4 * 8 + 2 = 76.
    EXPECT_EQ(image[76], 109);
    EXPECT_EQ(form.StatusBar.status(), "");
    form.EndText[8].setText("110");
    EXPECT_EQ(image[76], 109);
    EXPECT_EQ(form.StatusBar.status(), kInputDataError);
    expectOff(8);
}

TEST_F(BlockOutputOrderTest, EmptyingABoxStoresAndShowsNothing) {
    switchOn(1, 1);
    form.StartText[1].setText("30");
    form.EndText[1].setText("10");
    EXPECT_EQ(image[47], 30) << "start after end is stored as typed";
    EXPECT_EQ(image[48], 10);
    // An empty box is neither an error nor a zero: the stored 30 stays and the row remains ticked.
    form.StartText[1].setText("");
    EXPECT_EQ(image[47], 30);
    EXPECT_EQ(form.StatusBar.status(), "");
    EXPECT_TRUE(form.BlockOutputOrderCheck[1].checked());
}

TEST_F(BlockOutputOrderTest, UncheckingKeepsThePositions) {
    switchOn(2, 3);
    form.StartText[2].setText("5");
    form.EndText[2].setText("20");
    form.BlockOutputOrderCheck[2].setChecked(false);
    expectOff(2);
    EXPECT_EQ(image[50], 0);
    EXPECT_EQ(image[51], 5);
    EXPECT_EQ(image[52], 20);
}

TEST_F(BlockOutputOrderTest, BlankFormatSwitchesTheRowOff) {
    switchOn(5, 2);
    form.StartText[5].setText("7");
    form.BlockCombo[5].setPosition(0);
    expectOff(5);
    EXPECT_EQ(image[62], 0);
    EXPECT_EQ(image[63], 7);
}

}  // namespace
}  // namespace talverk::editor
