/*
 * Checks how choices in the track lists and option controls are written into the configuration
 * image. A test changes a control on the harness's form, the editor updates the image, and the
 * test compares whole bytes, so a stray change to a neighbouring bit shows as well. Some tests
 * also set an image byte directly without showing it on the form again; the next choice then works
 * on that byte.
 */
#include "editor/track_options.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "window_harness.hpp"

namespace talverk::editor {
namespace {

// Holds the track order in slots of two bits: bits 0-1 for the first list, 2-3 for the second and
// 4-5 for the third, with 0 for blank. Tracks 1, 2, 3 in order would be 1 + 2*4 + 3*16 = 0x39, but
// with bits 6 and 7 clear that order is stored as 0x00.
constexpr std::size_t kByte92 = 92;

class TrackOptionsTest : public testing::Test, protected fakes::EditorHarness {};

// `list` counts from 0. Position 0 is the blank entry, so positions 1 to 3 equal the track number
// in the slot.
struct TrackOrderCase {
    const char* name;
    std::uint8_t before;
    std::size_t list;
    int position;
    std::uint8_t after;
};

class TrackOrderCases : public TrackOptionsTest,
                        public testing::WithParamInterface<TrackOrderCase> {};

// The lists start at "Track 1", "Track 2", "Track 3"; the chosen list is first moved elsewhere so
// that the choice is a change, then byte 92 is set to `before`.
TEST_P(TrackOrderCases, WritesTheSlotAndKeepsTheDefaultRule) {
    const TrackOrderCase& c = GetParam();
    form::DropDownList& list = form.TKOrderCombo[c.list];
    list.setPosition(c.position == 1 ? 2 : 1);
    image[kByte92] = c.before;
    list.setPosition(c.position);
    EXPECT_EQ(image[kByte92], c.after);
}

// From 0x00 the order is first written out as 0x39, and 3 in the second slot makes it 0x3D.
// Putting 2 back gives 0x39, which collapses to 0x00. With bit 7 set neither happens: 0x80 only
// gains 0x0C, and 0xB5 becomes 0xB9. Bit 6 prevents the expansion too, as 0x40 becomes 0x42 and
// not 0x7A.
INSTANTIATE_TEST_SUITE_P(
    Cascades, TrackOrderCases,
    testing::Values(TrackOrderCase{"SecondTrack3ExpandsTheDefault", 0x00, 1, 3, 0x3D},
                    TrackOrderCase{"FirstTrack1CollapsesToZero", 0x00, 0, 1, 0x00},
                    TrackOrderCase{"BackToTheDefaultOrderCollapses", 0x3D, 1, 2, 0x00},
                    TrackOrderCase{"SpecificConfigurationIsNotExpanded", 0x80, 1, 3, 0x8C},
                    TrackOrderCase{"SpecificConfigurationIsNotCollapsed", 0xB5, 1, 2, 0xB9},
                    TrackOrderCase{"SameTrackTwiceIsStored", 0x36, 1, 2, 0x3A},
                    TrackOrderCase{"ThirdBlankClearsItsSlot", 0x39, 2, 0, 0x09},
                    TrackOrderCase{"UneditedBit6Stays", 0x40, 0, 2, 0x42}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrackOptionsTest, BlankFirstLocksTheOtherListsAndKeepsTheSlot) {
    form.TKOrderCombo[0].setPosition(2);
    const std::uint8_t before = image[kByte92];
    form.TKOrderCombo[0].setPosition(0);
    EXPECT_FALSE(form.TKOrderCombo[1].enabled());
    EXPECT_FALSE(form.TKOrderCombo[2].enabled());
    EXPECT_EQ(image[kByte92], before);
    EXPECT_EQ(editor.trackOptions().LastFirstTrack(), 2);

    form.TKOrderCombo[0].setPosition(3);
    EXPECT_TRUE(form.TKOrderCombo[1].enabled());
    EXPECT_FALSE(form.TKOrderCombo[2].enabled()) << "Third waits for Second";
    EXPECT_EQ(editor.trackOptions().LastFirstTrack(), 3);
}

// Second and Third emptied over the default order leave Track 1 alone, not the default order
// that a byte of 0 would mean.
TEST_F(TrackOptionsTest, BlankSecondBlanksAndLocksThird) {
    ASSERT_EQ(image[kByte92], 0x00);
    // The default is expanded to 0x39 before the second and third slots are cleared, which leaves
    // 0x01.
    form.TKOrderCombo[1].setPosition(0);
    EXPECT_EQ(form.TKOrderCombo[2].position(), 0);
    EXPECT_FALSE(form.TKOrderCombo[2].enabled());
    EXPECT_EQ(image[kByte92], 0x01);

    // Unlocking the third list does not restore its track: 3 in bits 2-3 turns 0x01 into 0x0D, and
    // bits 4-5 stay 0.
    form.TKOrderCombo[1].setPosition(3);
    EXPECT_TRUE(form.TKOrderCombo[2].enabled());
    EXPECT_EQ(image[kByte92], 0x0D);
}

TEST_F(TrackOptionsTest, ThirdCannotBeChosenWhileSecondIsBlank) {
    form.TKOrderCombo[1].setPosition(0);
    // Blanking the second list has locked this one, so it is enabled by hand to show that a choice
    // is turned down even then.
    form.TKOrderCombo[2].setEnabled(true);
    const std::uint8_t before = image[kByte92];
    form.TKOrderCombo[2].setPosition(2);
    EXPECT_EQ(form.TKOrderCombo[2].position(), 0);
    EXPECT_FALSE(form.TKOrderCombo[2].enabled());
    EXPECT_EQ(image[kByte92], before);
}

struct FieldCase {
    const char* name;
    std::size_t byte;
    std::uint8_t before;
    std::uint8_t after;
    // A plain function pointer, so the lambdas in the table cannot capture and are handed the form
    // instead.
    void (*change)(form::MainForm&);
};

class TrackFieldCases : public TrackOptionsTest, public testing::WithParamInterface<FieldCase> {};

// Every other bit of the byte stays; no field is checked against another.
TEST_P(TrackFieldCases, WritesOnlyItsOwnBits) {
    const FieldCase& c = GetParam();
    image[c.byte] = c.before;
    c.change(form);
    EXPECT_EQ(image[c.byte], c.after);
}

// The stored value need not equal the list position. Position 0 of EnableTKCombo stores 1 in bits
// 4-6, so 0x7F becomes 0x1F, while position 7 of RequireTKCombo stores 7 in bits 0-2, so 0xB8
// becomes 0xBF.
INSTANTIATE_TEST_SUITE_P(
    Fields, TrackFieldCases,
    testing::Values(FieldCase{"CapsLockOff", 2, 0xFF, 0xF7,
                              [](form::MainForm& f) { f.CAPSCheck.setChecked(false); }},
                    FieldCase{"SSESOff", 2, 0x7F, 0x7B,
                              [](form::MainForm& f) { f.SSESCheck.setChecked(false); }},
                    FieldCase{"EnabledTK1", 2, 0x7F, 0x1F,
                              [](form::MainForm& f) { f.EnableTKCombo.setPosition(0); }},
                    FieldCase{"RequiredAllTracks", 3, 0xB8, 0xBF,
                              [](form::MainForm& f) { f.RequireTKCombo.setPosition(7); }},
                    FieldCase{"NoCR", 3, 0xF8, 0xC8,
                              [](form::MainForm& f) { f.CRCombo.setPosition(0); }},
                    FieldCase{"OutputCROn", 3, 0x38, 0x78,
                              [](form::MainForm& f) { f.OutputCRCheck.setChecked(true); }},
                    FieldCase{"RawDataOn", 97, 0xF0, 0xF1,
                              [](form::MainForm& f) { f.RawDataCheck.setChecked(true); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrackOptionsTest, EnabledTK1WithAllTracksRequiredIsStoredAsChosen) {
    form.EnableTKCombo.setPosition(0);
    form.RequireTKCombo.setPosition(7);
    EXPECT_EQ(image::Get(image, image::kEnabledTK), 1);
    EXPECT_EQ(image::Get(image, image::kRequiredTK), 7);
    // The harness clears the panel after showing the image, so a message here could only come from
    // the two choices above.
    EXPECT_EQ(form.StatusBar.status(), "");
}

}  // namespace
}  // namespace talverk::editor
