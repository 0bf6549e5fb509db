/*
 * Checks the lookups between virtual-key codes, scan codes and labels. Some tests walk the tables
 * and compare each row with the lookup functions; others use fixed examples for what the rows
 * cannot show, such as marked bytes, bytes without a label and key codes that have no scan code.
 */
#include "keys/scan_code_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace talverk::keys {
namespace {

// Self-check: every row of both tables answers its own lookups.
TEST(ScanCodeTable, EveryKeyRowMapsBothWays) {
    // The fixed size matters because the loop below would also pass on an empty or shortened
    // table.
    ASSERT_EQ(KeyTable().size(), 68u);
    std::set<int> keyCodes, scanCodes;
    for (const KeyEntry& key : KeyTable()) {
        SCOPED_TRACE(key.label);
        EXPECT_TRUE(keyCodes.insert(key.keyCode).second) << "duplicate key code";
        EXPECT_TRUE(scanCodes.insert(key.scanCode).second) << "duplicate scan code";
        EXPECT_EQ(KeyToScanCode(key.keyCode), key.scanCode);
        EXPECT_EQ(ScanCodeLabel(key.scanCode), key.label);
    }
}

// A label is looked up from the byte alone, so a scan code shared by the keypad and the main table
// would make the label ambiguous.
TEST(ScanCodeTable, EveryKeypadRowHasALabelButNoKeyCode) {
    ASSERT_EQ(KeypadTable().size(), 14u);
    for (const KeypadEntry& key : KeypadTable()) {
        SCOPED_TRACE(key.label);
        EXPECT_EQ(ScanCodeLabel(key.scanCode), key.label);
        for (const KeyEntry& main : KeyTable()) {
            EXPECT_NE(main.scanCode, key.scanCode);
        }
    }
}

// Marking turns 0x1C, "A", into 0x9C, "[A]", while 0x12 and 0x92 both read "[SHF]" because that
// label already has brackets.
TEST(ScanCodeTable, MarkedLabelBracketsSingleCharactersOnly) {
    for (const KeyEntry& key : KeyTable()) {
        if ((key.scanCode | kMarkerBit) == kF7ScanCode) {
            continue;  // F7 itself, and F5 whose marked byte is F7's code
        }
        SCOPED_TRACE(key.label);
        const std::string label = key.label;
        const std::string expected = label.size() == 1 ? "[" + label + "]" : label;
        EXPECT_EQ(ScanCodeLabel(key.scanCode | kMarkerBit), expected);
    }
}

struct LabelCase {
    std::uint8_t byte;
    const char* label;
};

class ScanCodeLabelCases : public testing::TestWithParam<LabelCase> {};

TEST_P(ScanCodeLabelCases, Label) {
    EXPECT_EQ(ScanCodeLabel(GetParam().byte), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ScanCodeLabelCases,
    testing::Values(LabelCase{0x00, ""}, LabelCase{0x80, ""}, LabelCase{0x27, ""},
                    LabelCase{0x60, ""}, LabelCase{0x1C, "A"}, LabelCase{0x9C, "[A]"},
                    LabelCase{0x12, "[SHF]"}, LabelCase{0x92, "[SHF]"}, LabelCase{0x05, "[F1]"},
                    LabelCase{0x85, "[F1]"}, LabelCase{0x83, "[F7]"}, LabelCase{0x03, "[F5]"},
                    LabelCase{0xE9, "[1]"}, LabelCase{0x0E, "`"}, LabelCase{0x8E, "[`]"},
                    LabelCase{0x5D, "\\"}, LabelCase{0xDD, "[\\]"}, LabelCase{0xD4, "[[]"}));

TEST(ScanCodeTable, KeysWithoutAScanCodeGiveZero) {
    EXPECT_EQ(KeyToScanCode(20), 0x58);  // Caps Lock has a code even though capture never stores it
    // Keypad digit 0, code 96, is in this list too: the keypad rows give labels to scan codes but
    // are not reachable from a key code. The int conversion below prints the code as a number
    // instead of a character.
    for (std::uint8_t keyCode : {0, 96, 46, 45, 37, 255}) {
        EXPECT_EQ(KeyToScanCode(keyCode), 0) << int(keyCode);
    }
}

TEST(ScanCodeTable, KeypadDigitCharCoversOnlyKeypadDigits) {
    for (std::int16_t code = 96; code <= 105; ++code) {
        EXPECT_EQ(KeypadDigitChar(code), '0' + (code - 96));
    }
    // 352 is 256 + 96, so it would pass for keypad digit 0 if the code were cut down to a byte
    // before the range check.
    for (std::int16_t code : {57, 95, 106, 0, -1, 352}) {
        EXPECT_EQ(KeypadDigitChar(code), 0) << code;
    }
}

}  // namespace
}  // namespace talverk::keys
