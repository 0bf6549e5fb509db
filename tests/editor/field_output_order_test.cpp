/*
 * Exercises the field output lists, the date format and the separator, and the way they are packed
 * into the image. Byte 94 holds 0x80 for field output on, 0x40 for the date format and two bits
 * for each list: bits 0-1 for the first, 2-3 for the second, 4-5 for the third. Choosing a field
 * closes its list and opens the next, going round after the third. The separator is kept in byte
 * 95 and in the sequences object, and both must be cleared together.
 */
#include "editor/field_output_order.hpp"

#include <gtest/gtest.h>

#include <array>

#include "window_harness.hpp"

namespace talverk::editor {
namespace {

constexpr std::size_t kByte94 = 94;

class FieldOutputOrderTest : public testing::Test, protected fakes::EditorHarness {
  protected:
    std::array<bool, 3> enabledLists() const {
        return {form.FieldOrderCombo[0].enabled(), form.FieldOrderCombo[1].enabled(),
                form.FieldOrderCombo[2].enabled()};
    }
    using Enabled = std::array<bool, 3>;
};

TEST_F(FieldOutputOrderTest, TheGuidedSequence) {
    form.FieldOutputCheck.setChecked(true);
    EXPECT_EQ(image[kByte94], 0x80);
    EXPECT_EQ(enabledLists(), (Enabled{true, false, false}));

    // Each choice replaces just its own two bits. From 0x80, field 2 gives 0x82, 3 << 2 adds 0x0C
    // for 0x8E, and 1 << 4 adds 0x10 for 0x9E. The last step turns the first field from 2 into 3
    // and keeps the others, giving 0x9F.
    const struct {
        std::size_t list;
        int field;
        std::uint8_t byte;
        Enabled enabled;
    } steps[] = {
        {0, 2, 0x82, {false, true, false}},
        {1, 3, 0x8E, {false, false, true}},
        {2, 1, 0x9E, {true, false, false}},
        // Round again: the first list is open for a new start.
        {0, 3, 0x9F, {false, true, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.list);
        form.FieldOrderCombo[step.list].setPosition(step.field);
        EXPECT_EQ(image[kByte94], step.byte);
        EXPECT_EQ(enabledLists(), step.enabled);
    }
}

// Field output off zeroes the whole byte, the date format included; its buttons keep showing.
TEST_F(FieldOutputOrderTest, UncheckingEnableClearsByte94) {
    // 0xC9 is 0x80 + 0x40 + (2 << 2) + 1: output on, date format 1, first field 1, second field 2.
    // ShowConfigImage then brings the controls in line with the byte.
    image[kByte94] = 0xC9;
    editor.ShowConfigImage();
    ASSERT_TRUE(form.FieldOutputCheck.checked());
    ASSERT_EQ(form.ExpDateFormatOption.selected(), 1);

    form.FieldOutputCheck.setChecked(false);
    EXPECT_EQ(image[kByte94], 0x00);
    for (const auto& list : form.FieldOrderCombo) {
        EXPECT_EQ(list.position(), 0);
    }
    EXPECT_EQ(enabledLists(), (Enabled{false, false, false}));
    EXPECT_EQ(form.ExpDateFormatOption.selected(), 1);
}

TEST_F(FieldOutputOrderTest, BlankFirstFieldSwitchesFieldOutputOff) {
    form.FieldOutputCheck.setChecked(true);
    form.FieldOrderCombo[0].setPosition(1);
    form.FieldOrderCombo[0].setPosition(0);
    EXPECT_FALSE(form.FieldOutputCheck.checked());
    EXPECT_EQ(image[kByte94], 0x00);
    EXPECT_EQ(enabledLists(), (Enabled{false, false, false}));
}

TEST_F(FieldOutputOrderTest, BlankSecondFieldBlanksTheThirdAndLeavesEnabledStates) {
    form.FieldOutputCheck.setChecked(true);
    form.FieldOrderCombo[0].setPosition(2);
    form.FieldOrderCombo[1].setPosition(3);
    form.FieldOrderCombo[2].setPosition(1);
    // After the third choice only the first list is open, and blanking the second must not change
    // that.
    const Enabled before = enabledLists();
    form.FieldOrderCombo[1].setPosition(0);
    EXPECT_EQ(form.FieldOrderCombo[2].position(), 0);
    // 0x3C covers bits 2 to 5, the second and third fields; without them 0x9E becomes 0x82.
    EXPECT_EQ(image[kByte94] & 0x3C, 0);
    EXPECT_EQ(image[kByte94], 0x82);
    EXPECT_EQ(enabledLists(), before);
}

TEST_F(FieldOutputOrderTest, DateFormatTouchesBit6Only) {
    // All bits except bit 6 are set, so a write that cleared a neighbour would show.
    image[kByte94] = 0xBF;
    form.ExpDateFormatOption.select(1);
    EXPECT_EQ(image[kByte94], 0xFF);
    EXPECT_FALSE(form.ExpDateFormatOption[1].tabStop());
    form.ExpDateFormatOption.select(0);
    EXPECT_EQ(image[kByte94], 0xBF);
}

TEST_F(FieldOutputOrderTest, SeparatorChangeAndDisable) {
    form.ExpDateSeparatorOption.select(0);
    EXPECT_TRUE(form.ExpDateSeparatorText.enabled());
    EXPECT_TRUE(form.ExpDateSeparatorText.hasFocus());
    EXPECT_EQ(image[95], 0) << "nothing is written before a key is typed";

    form.ExpDateSeparatorText.keyPress(65, 0);
    // Both places must hold a code here, or the zero checks at the end would prove nothing.
    ASSERT_NE(image[95], 0);
    ASSERT_NE(editor.sequences().SeparatorValue(), 0);

    // A right-button release over "Disable" runs it while "Change" stays selected.
    form.ExpDateSeparatorOption.releaseOver(1);
    EXPECT_EQ(form.ExpDateSeparatorOption.selected(), 0);
    EXPECT_FALSE(form.ExpDateSeparatorText.enabled());
    EXPECT_EQ(form.ExpDateSeparatorText.text(), "");
    EXPECT_EQ(image[95], 0);
    EXPECT_EQ(editor.sequences().SeparatorValue(), 0);
}

}  // namespace
}  // namespace talverk::editor
