/*
 * Tests how a configuration image is decoded into the form's controls and what the decode writes
 * back. ShowConfigImage reads the harness's shared image and sets the controls, whose handlers
 * write to that same image, so values with more than one spelling can come out in a normal form.
 * The image is replaced before each decode while the controls keep their earlier state, and
 * several tests move controls first to see whether the decode reached them. A bad block position
 * switches off its row and carries on; an unknown country or block format stops the decode.
 */
#include "editor/show_config_image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/editor_messages.hpp"
#include "editor/sequence_controls.hpp"
#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

using image::Sequence;
using testing::Each;
using testing::ElementsAre;

// Inherits the harness, so each test gets a fresh form, editor and image and names them directly.
class ShowConfigImageTest : public testing::Test, protected fakes::EditorHarness {
  protected:
    // Shows the factory image changed by `edit`; the image as the decode left it.
    image::ConfigImage showEdited(void (*edit)(image::ConfigImage&)) {
        // Starts from the factory image on each call, so edits from an earlier call do not add up;
        // the controls do keep what that call left.
        image::ConfigImage shown = image::FactoryImage();
        edit(shown);
        // ShowConfigImage takes no argument, so the edited copy has to be placed in the harness's
        // image first. The checksum is not brought up to date, as the decode does not depend on
        // it.
        image = shown;
        editor.ShowConfigImage();
        return image;
    }
};

TEST_F(ShowConfigImageTest, FactoryImageShowsTheDefaults) {
    // There is no decode call in this test: the harness has shown the factory image by the time it
    // is built.
    EXPECT_EQ(image, image::FactoryImage()) << "the decode writes back what it read";
    EXPECT_EQ(form.CountryCombo.position(), 0);
    EXPECT_TRUE(form.CountryCombo.enabled());
    EXPECT_FALSE(form.ALTModeCheck.checked());
    EXPECT_EQ(form.KBSpeedCombo.position(), 3);
    EXPECT_EQ(form.EnableTKCombo.position(), 6);
    EXPECT_EQ(form.RequireTKCombo.position(), 0);
    EXPECT_EQ(form.CRCombo.position(), 3);
    EXPECT_TRUE(form.SSESCheck.checked());
    EXPECT_TRUE(form.CAPSCheck.checked());
    EXPECT_TRUE(form.BuzzerCheck.checked());
    EXPECT_FALSE(form.OutputCRCheck.checked());
    EXPECT_FALSE(form.RawDataCheck.checked());
    EXPECT_EQ(form.TKOrderCombo[0].position(), 1);
    EXPECT_EQ(form.TKOrderCombo[1].position(), 2);
    EXPECT_EQ(form.TKOrderCombo[2].position(), 3);
    EXPECT_EQ(editor.trackOptions().LastFirstTrack(), 1);
    EXPECT_EQ(form.SetKBConfigOption.selected(), 0);
    EXPECT_EQ(form.ChangeCRCodeOption.selected(), 1);
    EXPECT_FALSE(form.CRCodeText.enabled());
    EXPECT_EQ(form.SendControlOption.selected(), 2);
    EXPECT_EQ(form.ExpDateSeparatorOption.selected(), 1);
    EXPECT_FALSE(form.FieldOutputCheck.checked());
    EXPECT_EQ(form.ExpDateFormatOption.selected(), 0);
    for (std::size_t list = 0; list < form::kFieldCount; ++list) {
        EXPECT_EQ(form.FieldOrderCombo[list].position(), 0);
        EXPECT_FALSE(form.FieldOrderCombo[list].enabled());
    }
    for (std::size_t row = 0; row < form::kBlockCount; ++row) {
        EXPECT_FALSE(form.BlockOutputOrderCheck[row].checked());
        // Accepts position 0 as well as a negative position for a list with nothing selected.
        EXPECT_LE(form.BlockCombo[row].position(), 0) << "shows no format";
        EXPECT_FALSE(form.BlockCombo[row].enabled());
        EXPECT_EQ(form.StartText[row].text(), "");
    }
    for (Sequence sequence : image::kAllSequences) {
        EXPECT_FALSE(EnableCheck(form, sequence).checked());
        EXPECT_FALSE(SequenceBox(form, sequence).enabled());
    }
    EXPECT_FALSE(form.SSESCheck.tabStop());
    EXPECT_FALSE(form.SendControlOption[2].tabStop());
}

TEST_F(ShowConfigImageTest, AltModeImageLocksTheCountry) {
    // 0x42 is the ALT mode bit 0x40 plus country code 2, and codes count from 1 while positions
    // count from 0, hence position 1.
    const auto shown = showEdited([](image::ConfigImage& i) { i[4] = 0x42; });
    EXPECT_EQ(form.CountryCombo.position(), 1);
    EXPECT_FALSE(form.CountryCombo.enabled());
    EXPECT_TRUE(form.ALTModeCheck.checked());
    EXPECT_TRUE(editor.sequences().AltMode());
    EXPECT_EQ(shown[4], 0x42);
}

// One byte of the image before and after the decode: `edit` sets it, `byte` is its index and
// `shownAs` the value expected afterwards.
struct NormaliseCase {
    const char* name;
    void (*edit)(image::ConfigImage&);
    // Moves the controls away from what the image will show, so that the decode changes them.
    void (*before)(form::MainForm&);
    std::size_t byte;
    std::uint8_t shownAs;
};

class NormaliseCases : public ShowConfigImageTest,
                       public testing::WithParamInterface<NormaliseCase> {};

TEST_P(NormaliseCases, TheHandlersWriteTheNormalForm) {
    const NormaliseCase& c = GetParam();
    // Has to come before showEdited. These control changes write to the image too, but showEdited
    // then replaces it, so only the control positions carry over.
    c.before(form);
    const auto shown = showEdited(c.edit);
    EXPECT_EQ(shown[c.byte], c.shownAs);
    EXPECT_EQ(form.StatusBar.status(), "");
}

void AsFactory(form::MainForm&) {}

// The factory positions are 1, 2 and 3, so none of the three lists is left where the default order
// would put it.
void TrackListsElsewhere(form::MainForm& f) {
    f.TKOrderCombo[0].setPosition(3);
    f.TKOrderCombo[1].setPosition(1);
    f.TKOrderCombo[2].setPosition(2);
}

// Byte 92 holds a track list in each pair of bits, the first list lowest. 0x80 names no tracks and
// stands for the default order; from lists set elsewhere, the handlers write 1 + 2 * 4 + 3 * 16 =
// 0x39, giving 0xB9. With the lists already at 1, 2 and 3 nothing changes, no handler writes and
// 0x80 stays. 0x0C has a blank first track, which becomes 1 and gives 0x0D.
INSTANTIATE_TEST_SUITE_P(
    Table, NormaliseCases,
    testing::Values(NormaliseCase{"Speed120WithLowBits", [](image::ConfigImage& i) { i[2] = 0xFF; },
                                  AsFactory, 2, 0xFC},
                    NormaliseCase{"TradeShowAsFour",
                                  [](image::ConfigImage& i) {
                                      // Row 0 with trade show format 4, which the list shows as
                                      // its other code, 6; the handler then stores that.
                                      i[42] = 4;
                                      i[43] = 1;
                                      i[44] = 2;
                                  },
                                  AsFactory, 42, 6},
                    NormaliseCase{"BlankFirstTrack", [](image::ConfigImage& i) { i[92] = 0x0C; },
                                  TrackListsElsewhere, 92, 0x0D},
                    NormaliseCase{"ThirdWithoutSecond", [](image::ConfigImage& i) { i[92] = 0x32; },
                                  AsFactory, 92, 0x02},
                    NormaliseCase{"SpecificDefaultOrderSpelledOut",
                                  [](image::ConfigImage& i) { i[92] = 0x80; }, TrackListsElsewhere,
                                  92, 0xB9},
                    NormaliseCase{"SpecificDefaultOrderShownUnchanged",
                                  [](image::ConfigImage& i) { i[92] = 0x80; }, AsFactory, 92, 0x80},
                    NormaliseCase{"FieldOutputWithoutFirstField",
                                  [](image::ConfigImage& i) { i[94] = 0xC8; }, AsFactory, 94, 0x00},
                    NormaliseCase{"FieldsWithoutFieldOutputStay",
                                  [](image::ConfigImage& i) { i[94] = 0x45; }, AsFactory, 94,
                                  0x45}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShowConfigImageTest, BlockPositionOutsideTheRangeSwitchesTheRowOff) {
    const auto shown = showEdited([](image::ConfigImage& i) {
        // Start 0 is out of range. The handler for the start box switches the row off and clears
        // its format byte, but the decode goes on to the end position.
        i[42] = 1;
        i[43] = 0;
        i[44] = 50;
    });
    EXPECT_EQ(form.StatusBar.status(), kInputDataError);
    EXPECT_FALSE(form.BlockOutputOrderCheck[0].checked());
    EXPECT_FALSE(form.EndText[0].enabled());
    EXPECT_EQ(form.EndText[0].text(), "50") << "the end box is still set";
    EXPECT_EQ(shown[42], 0);
    EXPECT_EQ(shown[43], 0);
}

TEST_F(ShowConfigImageTest, BlockFormatFiveStopsWithDataError) {
    // Both controls are moved off their factory values, which the edited image still holds. A
    // decode that went past the faulty block would move them back.
    form.SendControlOption.select(1);
    form.RawDataCheck.setChecked(true);
    const auto shown = showEdited([](image::ConfigImage& i) {
        i[6] = 0x1C;
        i[46] = 1;
        i[47] = 3;
        i[48] = 9;
        // Row 2 gets the unknown format, between row 1 at byte 46 and row 3 at byte 54, so the
        // rows on both sides show where the decode stopped.
        i[50] = 5;
        i[54] = 2;
        i[84] = 0x14;
        i[93] = 0x1C;
        i[95] = 0x5A;
    });
    EXPECT_EQ(form.StatusBar.status(), kDataError);
    EXPECT_TRUE(form.BlockOutputOrderCheck[1].checked()) << "rows before the fault are shown";
    EXPECT_TRUE(form.BlockOutputOrderCheck[2].checked());
    EXPECT_FALSE(form.BlockOutputOrderCheck[3].checked()) << "rows after it are not";
    EXPECT_EQ(form.SendControlOption.selected(), 1);
    EXPECT_TRUE(form.RawDataCheck.checked());
    EXPECT_EQ(form.ExpDateSeparatorOption.selected(), 1);
    EXPECT_EQ(shown[50], 5) << "the image is not repaired";

    // Left unshown, as the ALT mode switch emptied them, but loaded as stored.
    EXPECT_EQ(form.PrefixText[0].text(), "");
    EXPECT_FALSE(form.PrefixCheck[0].checked());
    EXPECT_EQ(form.ExpDateSeparatorText.text(), "");
    const keys::KeySequences& sequences = editor.sequences();
    // The stored key is followed by zeros up to the six bytes of a sequence, so nothing from an
    // earlier load is left behind.
    EXPECT_THAT(sequences.buffer(Sequence::kPrefixTK1).bytes, ElementsAre(0x1C, 0, 0, 0, 0, 0));
    EXPECT_THAT(sequences.buffer(Sequence::kPostamble).bytes, ElementsAre(0x14, 0, 0, 0, 0, 0));
    EXPECT_EQ(sequences.CRCodeValue(), 0x1C) << "step 8 ran before the stop";
    EXPECT_EQ(sequences.SeparatorValue(), 0x5A);
}

TEST_F(ShowConfigImageTest, CountryElevenStopsBeforeAnythingElse) {
    // The first image fills the key boxes, so the second, faulty one has something on show that it
    // must leave alone.
    showEdited([](image::ConfigImage& i) {
        i[6] = 0x12;
        i[7] = 0x1C;
        i[93] = 0x5A;
    });
    // The faulty image has the factory speed, which shows as position 3, so position 0 afterwards
    // means that the speed was not decoded.
    form.KBSpeedCombo.setPosition(0);
    showEdited([](image::ConfigImage& i) {
        i[4] = 11;
        i[12] = 0x5A;
        i[93] = 0x9C;
    });
    EXPECT_EQ(form.StatusBar.status(), kDataError);
    EXPECT_EQ(form.KBSpeedCombo.position(), 0);
    // The boxes still show the settings before, but what a save stores is the image's.
    EXPECT_EQ(form.PrefixText[0].text(), "[SHF]A");
    EXPECT_EQ(form.CRCodeText.text(), "[ENT]");
    const keys::KeySequences& sequences = editor.sequences();
    // The second image has no TK1 prefix, so the 0x12 and 0x1C held from the first must be gone
    // although the box still shows them.
    EXPECT_THAT(sequences.buffer(Sequence::kPrefixTK1).bytes, Each(0));
    EXPECT_THAT(sequences.buffer(Sequence::kPrefixTK2).bytes, ElementsAre(0x5A, 0, 0, 0, 0, 0));
    EXPECT_EQ(sequences.CRCodeValue(), 0x9C);
}

// One stored code and the text it should show. Outside ALT mode the code is a key number, with
// 0x80 added for shift: 0x9C is 0x80 + 0x1C, the A key. In ALT mode it is a character code, so
// 0x41 is A.
struct HeldKeyCase {
    const char* name;
    bool altMode;
    std::uint8_t code;
    const char* text;
};

class HeldKeyCases : public ShowConfigImageTest, public testing::WithParamInterface<HeldKeyCase> {};

TEST_P(HeldKeyCases, CarriageReturnCodeAndSeparatorShowTheirKey) {
    const HeldKeyCase& c = GetParam();
    // The edit depends on the test parameter, which the plain function pointer taken by showEdited
    // could not capture, so the image is built here.
    image::ConfigImage shown = image::FactoryImage();
    shown[4] = c.altMode ? 0x41 : 0x01;
    shown[93] = c.code;
    // The same code goes into the carriage return and separator bytes, as both must decode it by
    // the same rule.
    shown[95] = c.code;
    image = shown;
    editor.ShowConfigImage();
    EXPECT_EQ(form.ChangeCRCodeOption.selected(), 0);
    EXPECT_TRUE(form.CRCodeText.enabled());
    EXPECT_EQ(form.CRCodeText.text(), c.text);
    EXPECT_EQ(editor.sequences().CRCodeValue(), c.code);
    EXPECT_EQ(form.ExpDateSeparatorOption.selected(), 0);
    EXPECT_EQ(form.ExpDateSeparatorText.text(), c.text);
    EXPECT_EQ(editor.sequences().SeparatorValue(), c.code);
}

INSTANTIATE_TEST_SUITE_P(Codes, HeldKeyCases,
                         testing::Values(HeldKeyCase{"ShiftA", false, 0x9C, "[SHF][A]"},
                                         HeldKeyCase{"ShiftF5", false, 0x83, "[SHF][F5]"},
                                         HeldKeyCase{"PlainZ", false, 0x1A, "Z"},
                                         HeldKeyCase{"AltCode", true, 0x41, "A"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShowConfigImageTest, SendKeyAndSequencesAreLoaded) {
    showEdited([](image::ConfigImage& i) {
        // A key code in byte 90 selects the first send control option and appears in its box, with
        // 0x1C as A.
        i[90] = 0x1C;
        i[12] = 0x12;
        i[13] = 0x1C;
        // The second byte is set on purpose: the first byte alone decides whether a sequence is
        // on, so the postamble stays off in spite of it.
        i[84] = 0x00;
        i[85] = 0x1C;
    });
    EXPECT_EQ(form.SendControlOption.selected(), 0);
    EXPECT_EQ(form.SetKeyText.text(), "A");
    EXPECT_TRUE(form.PrefixCheck[1].checked());
    EXPECT_TRUE(form.PrefixText[1].enabled());
    EXPECT_EQ(form.PrefixText[1].text(), "[SHF]A");
    EXPECT_FALSE(form.PostambleCheck.checked()) << "a first byte of 0 is off";
    EXPECT_FALSE(form.PostambleText.enabled());
}

}  // namespace
}  // namespace talverk::editor
