/*
 * Checks that the interface controls change their own bits of the image and switch the controls
 * that depend on them. Several settings share a byte with bits that must survive, so tests preload
 * a byte, operate one control and compare the whole result. ALT mode and the "Default Setting"
 * option also have to drop key codes held outside the image.
 */
#include "editor/interface_settings.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "image/layout.hpp"
#include "keys/key_events.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

class InterfaceSettingsTest : public testing::Test, protected fakes::EditorHarness {};

TEST_F(InterfaceSettingsTest, SpeedKeepsBits2To6) {
    image[2] = 0x7F;
    // The speed uses bits 0, 1 and 7. Item 4 sets bit 7 with both low bits clear, so the preserved
    // 0x7C becomes 0xFC; item 1 straight after it shows that bit 7 is cleared again, giving 0x7D.
    const struct {
        int item;
        std::uint8_t byte;
    } steps[] = {{4, 0xFC}, {1, 0x7D}, {0, 0x7C}, {3, 0x7F}, {2, 0x7E}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        form.KBSpeedCombo.setPosition(step.item);
        EXPECT_EQ(image[2], step.byte);
    }
}

TEST_F(InterfaceSettingsTest, CountryKeepsTheAltModeBit) {
    // 0x40 is the ALT mode bit. The stored country is the list position plus one: position 9 gives
    // 0x40 + 0x0A = 0x4A.
    image[4] = 0x41;
    form.CountryCombo.setPosition(9);
    EXPECT_EQ(image[4], 0x4A);
    image[4] = 0x01;
    form.CountryCombo.setPosition(3);
    EXPECT_EQ(image[4], 0x04);
}

TEST_F(InterfaceSettingsTest, AltModeLocksTheCountryAndEmptiesTheKeys) {
    form.PrefixCheck[0].setChecked(true);
    form.PrefixText[0].keyPress(65, 0);
    form.ChangeCRCodeOption.select(0);
    form.CRCodeText.keyPress(65, 0);
    ASSERT_NE(editor.sequences().CRCodeValue(), 0);

    form.ALTModeCheck.setChecked(true);
    EXPECT_FALSE(form.CountryCombo.enabled());
    EXPECT_TRUE(image::IsOn(image, image::kAltModeBit));
    EXPECT_EQ(form.PrefixText[0].text(), "");
    EXPECT_EQ(editor.sequences().buffer(image::Sequence::kPrefixTK1).bytes[0], 0);
    EXPECT_EQ(form.CRCodeText.text(), "");
    EXPECT_EQ(editor.sequences().CRCodeValue(), 0);

    form.ALTModeCheck.setChecked(false);
    EXPECT_TRUE(form.CountryCombo.enabled());
    EXPECT_FALSE(image::IsOn(image, image::kAltModeBit));
}

TEST_F(InterfaceSettingsTest, BuzzerAndKeyboardConfiguration) {
    // The buzzer is bit 3, so clearing it takes 0x08 from 0xFF.
    image[3] = 0xFF;
    form.BuzzerCheck.setChecked(false);
    EXPECT_EQ(image[3], 0xF7);
    form.BuzzerCheck.setChecked(true);
    EXPECT_EQ(image[3], 0xFF);

    // Here the setting is bit 7: 0x36 + 0x80 = 0xB6, and the lower bits must come back unchanged.
    image[92] = 0x36;
    form.SetKBConfigOption.select(1);
    EXPECT_EQ(image[92], 0xB6);
    EXPECT_FALSE(form.SetKBConfigOption[1].tabStop());
    form.SetKBConfigOption.select(0);
    EXPECT_EQ(image[92], 0x36);
}

TEST_F(InterfaceSettingsTest, SendControlOptions) {
    // Options 1 and 2 write fixed codes, 0x27 and 0x00, and close the key box. Option 0 opens the
    // box and leaves the old code until a key replaces it.
    form.SendControlOption.select(1);
    EXPECT_EQ(image[90], 0x27);
    EXPECT_FALSE(form.SetKeyText.enabled());
    EXPECT_EQ(form.SetKeyText.text(), "");

    form.SendControlOption.select(0);
    EXPECT_TRUE(form.SetKeyText.enabled());
    EXPECT_TRUE(form.SetKeyText.hasFocus());
    EXPECT_FALSE(form.SetKeyText.tabStop());
    EXPECT_EQ(image[90], 0x27) << "nothing is written before a key is typed";

    form.SetKeyText.keyPress(65, 0);
    EXPECT_EQ(image[90], 0x1C);
    form.SendControlOption.select(2);
    EXPECT_EQ(image[90], 0x00);
    EXPECT_FALSE(form.SetKeyText.enabled());
    EXPECT_EQ(form.SetKeyText.text(), "");
}

// "Default Setting" drops the held code in either mode; a release over it runs it even while
// "Change" stays selected.
TEST_F(InterfaceSettingsTest, CarriageReturnDefaultSettingClearsTheHeldCode) {
    form.ALTModeCheck.setChecked(true);
    form.ChangeCRCodeOption.select(0);
    keys::fakes::Send(form.CRCodeText, keys::fakes::AltCode({1, 3}));
    // In ALT mode the held code is the typed number itself: digits 1 and 3 make 13.
    ASSERT_EQ(editor.sequences().CRCodeValue(), 13);

    form.ChangeCRCodeOption.releaseOver(1);
    EXPECT_EQ(form.ChangeCRCodeOption.selected(), 0);
    EXPECT_FALSE(form.CRCodeText.enabled());
    EXPECT_EQ(form.CRCodeText.text(), "");
    EXPECT_EQ(image[93], 0);
    EXPECT_EQ(editor.sequences().CRCodeValue(), 0);
    // The fold comes last to show that no code is still held that could return to byte 93.
    editor.ControlsToImage();
    EXPECT_EQ(image[93], 0);
}

}  // namespace
}  // namespace talverk::editor
