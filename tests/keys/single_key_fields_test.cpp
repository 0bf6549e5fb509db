/*
 * Drives the single-key fields with scripted key events and checks the places where a key shows
 * up: the value held in KeySequences, the byte in the configuration image and the text in the box.
 * The fixture gives both held fields an earlier key first, so that an ignored event can be told
 * from a cleared field. The parameterized rows go through the carriage-return field in both modes;
 * the later tests cover the separator and the send key, which has a byte of its own and ignores
 * Shift.
 */
#include "keys/single_key_fields.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "key_events.hpp"
#include "recording_key_texts.hpp"

namespace talverk::keys {
namespace {

using fakes::AltCode;
using fakes::Join;
using fakes::Press;
using fakes::Release;
using fakes::Tap;

// These are the key codes the fields receive, not the bytes they store: A arrives as 65 and is
// stored as 0x1C.
constexpr std::uint8_t kA = 65, kEnter = 13, kShift = 16, kCaps = 20, kDelete = 46;
constexpr std::uint8_t kF5 = 116, kF7 = 118;
constexpr std::uint8_t kS = 1, kCt = 2, kSC = 3, kAl = 4;

// No row expects 0x5A as a new value, so finding it afterwards shows that the key was left alone.
constexpr std::uint8_t kEarlierKey = 0x5A;
constexpr const char* kEarlierText = "earlier";

class SingleKeyFieldsTest : public testing::Test {
  protected:
    // Both held fields start out holding a key, so that "no change" shows.
    void start(bool altMode) {
        sequences.SetAltMode(altMode);
        for (HeldKey field : {HeldKey::kCRCode, HeldKey::kSeparator}) {
            sequences.holdKey(field, kEarlierKey, kEarlierText);
        }
        image[image::kCRCode.byte] = kEarlierKey;
        image[image::kExpDateSeparator.byte] = kEarlierKey;
    }

    // Declaration order matters: sequences is built from image and texts, and fields from all
    // three.
    image::ConfigImage image{};
    fakes::RecordingKeyTexts texts;
    KeySequences sequences{image, texts};
    SingleKeyFields fields{sequences, image, texts};
};

struct FieldCase {
    const char* name;
    bool altMode;
    std::vector<fakes::KeyEvent> events;
    // The held value and the image byte are given apart because they can differ: a double-click
    // drops the held key to 0 while the image keeps 0x5A.
    std::uint8_t held;
    std::uint8_t imageByte;
    std::string text;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldKeyCases : public SingleKeyFieldsTest, public testing::WithParamInterface<FieldCase> {};

// Shift sets bit 7 of the stored byte: F5 is 0x03, so Shift+F5 gives 0x83. F7 is 0x83 already, so
// Shift changes its text but not its byte.
TEST_P(HeldKeyCases, CarriageReturnCode) {
    const FieldCase& c = GetParam();
    start(c.altMode);
    fakes::Send(fields, c.events, HeldKey::kCRCode);
    EXPECT_EQ(sequences.CRCodeValue(), c.held);
    EXPECT_EQ(image[93], c.imageByte);
    EXPECT_EQ(texts.of(HeldKey::kCRCode), c.text);
    EXPECT_EQ(sequences.SeparatorValue(), kEarlierKey);
}

const std::string kUnchanged = kEarlierText;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScanCodeMode, HeldKeyCases,
    testing::Values(
        FieldCase{"Key", false, Tap(kA), 0x1C, 0x1C, "A"},
        FieldCase{"ShiftKey", false, {Press(kShift, kS), Press(kA, kS)}, 0x9C, 0x9C, "[SHF][A]"},
        FieldCase{"ShiftEnter", false, {Press(kEnter, kS)}, 0xDA, 0xDA, "[SHF][ENT]"},
        FieldCase{"F7", false, {Press(kF7)}, 0x83, 0x83, "[F7]"},
        FieldCase{"ShiftF5IsF7sByte", false, {Press(kF5, kS)}, 0x83, 0x83, "[SHF][F5]"},
        FieldCase{"ShiftF7", false, {Press(kF7, kS)}, 0x83, 0x83, "[SHF][F7]"},
        FieldCase{"KeyWithoutCodeClears", false, {Press(kDelete)}, 0, 0, ""},
        FieldCase{"ShiftKeyWithoutCode", false, {Press(kDelete, kS)},
                  kEarlierKey, kEarlierKey, kUnchanged},
        FieldCase{"CtrlKey", false, {Press(kA, kCt)}, kEarlierKey, kEarlierKey, kUnchanged},
        FieldCase{"AltKey", false, {Press(kA, kAl)}, kEarlierKey, kEarlierKey, kUnchanged},
        FieldCase{"ShiftCtrlKey", false, {Press(kA, kSC)}, kEarlierKey, kEarlierKey, kUnchanged},
        FieldCase{"CapsLock", false, {Press(kCaps), Press(kCaps, kS)},
                  kEarlierKey, kEarlierKey, kUnchanged},
        FieldCase{"AltCodeMeansNothing", false, AltCode({6, 5}),
                  kEarlierKey, kEarlierKey, kUnchanged},
        FieldCase{"DoubleClickLeavesTheImageToTheNextSave", false, {fakes::DoubleClick()},
                  0, kEarlierKey, ""}),
    [](const auto& info) { return info.param.name; });

// Here the digits 0, 1, 3 give the value 13, held as a carriage return while the image keeps 0x5A.
// A bare press changes nothing.
INSTANTIATE_TEST_SUITE_P(
    AltMode, HeldKeyCases,
    testing::Values(
        FieldCase{"CodeIsHeldNotWritten", true, AltCode({0, 1, 3}), 13, kEarlierKey, "\r"},
        FieldCase{"OrdinaryKeyClears", true, Join({AltCode({0, 1, 3}), Tap(kA)}),
                  0, kEarlierKey, ""},
        FieldCase{"PressesChangeNothing", true, {Press(kA), Press(kA, kS)},
                  kEarlierKey, kEarlierKey, kUnchanged}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST_F(SingleKeyFieldsTest, SeparatorHasItsOwnByteAndBox) {
    start(false);
    fakes::Send(fields, {Press(kA, kS)}, HeldKey::kSeparator);
    EXPECT_EQ(sequences.SeparatorValue(), 0x9C);
    EXPECT_EQ(image[95], 0x9C);
    EXPECT_EQ(texts.of(HeldKey::kSeparator), "[SHF][A]");
    EXPECT_EQ(texts.of(HeldKey::kCRCode), kEarlierText);
    fields.doubleClick(HeldKey::kSeparator);
    EXPECT_EQ(sequences.SeparatorValue(), 0);
    EXPECT_EQ(texts.of(HeldKey::kSeparator), "");
}

TEST_F(SingleKeyFieldsTest, SendKeyTakesAKeyWithoutModifiers) {
    start(false);
    image[90] = 0x27;
    // The rows share one fixture and build on each other: Shift+Enter and Caps Lock expect the A
    // left by the first row, so the order must stay.
    const struct {
        std::uint8_t keyCode;
        std::uint8_t modifiers;
        std::uint8_t byte;
        const char* text;
    } cases[] = {
        {kA, 0, 0x1C, "A"},     {kEnter, kS, 0x1C, "A"}, {kCaps, 0, 0x1C, "A"},
        {kF7, 0, 0x83, "[F7]"}, {kDelete, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fields.setKeyPress(c.keyCode, c.modifiers);
        EXPECT_EQ(image[90], c.byte);
        EXPECT_EQ(texts.sendKey, c.text);
    }
}

TEST_F(SingleKeyFieldsTest, SendKeyCannotBeTypedInAltModeButStillCleared) {
    start(true);
    image[90] = 0x1C;
    fields.setKeyPress(kEnter, 0);
    EXPECT_EQ(image[90], 0x1C);
    EXPECT_FALSE(texts.sendKey.has_value());
    fields.ClearSetKey();
    EXPECT_EQ(image[90], 0);
    EXPECT_EQ(texts.sendKey, "");
}

}  // namespace
}  // namespace talverk::keys
