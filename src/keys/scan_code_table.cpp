/*
 * Translates between Windows key codes, stored scan codes and the labels shown to the user. A
 * pressed key goes through KeyToScanCode to get the byte to store, and ScanCodeLabel later turns
 * that byte back into text, taking bit 7 as a marker. Keypad digits typed for ALT codes bypass
 * both tables and are computed by KeypadDigitChar. The tables are constant, so the functions share
 * no changing state and need no order of calls.
 */
#include "keys/scan_code_table.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace talverk::keys {
namespace {

// No row has scan code 0, which leaves 0 free to mean "no key". F7 is the one row whose code has
// bit 7 set; another such code would be taken for a marked key by ScanCodeLabel.
constexpr std::array<KeyEntry, 68> kKeys{{
    {49, 0x16, "1"},      {50, 0x1E, "2"},      {51, 0x26, "3"},      {52, 0x25, "4"},
    {53, 0x2E, "5"},      {54, 0x36, "6"},      {55, 0x3D, "7"},      {56, 0x3E, "8"},
    {57, 0x46, "9"},      {48, 0x45, "0"},      {189, 0x4E, "-"},     {187, 0x55, "="},
    {8, 0x66, "[BS]"},    {9, 0x0D, "[Tab]"},   {81, 0x15, "Q"},      {87, 0x1D, "W"},
    {69, 0x24, "E"},      {82, 0x2D, "R"},      {84, 0x2C, "T"},      {89, 0x35, "Y"},
    {85, 0x3C, "U"},      {73, 0x43, "I"},      {79, 0x44, "O"},      {80, 0x4D, "P"},
    {219, 0x54, "["},     {221, 0x5B, "]"},     {220, 0x5D, "\\"},    {20, 0x58, "[Cap]"},
    {65, 0x1C, "A"},      {83, 0x1B, "S"},      {68, 0x23, "D"},      {70, 0x2B, "F"},
    {71, 0x34, "G"},      {72, 0x33, "H"},      {74, 0x3B, "J"},      {75, 0x42, "K"},
    {76, 0x4B, "L"},      {186, 0x4C, ";"},     {222, 0x52, "'"},     {13, 0x5A, "[ENT]"},
    {16, 0x12, "[SHF]"},  {90, 0x1A, "Z"},      {88, 0x22, "X"},      {67, 0x21, "C"},
    {86, 0x2A, "V"},      {66, 0x32, "B"},      {78, 0x31, "N"},      {77, 0x3A, "M"},
    {188, 0x41, ","},     {190, 0x49, "."},     {191, 0x4A, "/"},     {17, 0x14, "[Ctl]"},
    {18, 0x11, "[Alt]"},  {32, 0x29, "[SP]"},   {27, 0x76, "[ESC]"},  {112, 0x05, "[F1]"},
    {113, 0x06, "[F2]"},  {114, 0x04, "[F3]"},  {115, 0x0C, "[F4]"},  {116, 0x03, "[F5]"},
    {117, 0x0B, "[F6]"},  {118, 0x83, "[F7]"},  {119, 0x0A, "[F8]"},  {120, 0x01, "[F9]"},
    {121, 0x09, "[F10]"}, {122, 0x78, "[F11]"}, {123, 0x07, "[F12]"}, {192, 0x0E, "`"},
}};

// These rows have no key code, so KeyToScanCode gives 0 for a keypad key. Some labels also occur
// in kKeys, so a label alone does not identify a key.
constexpr std::array<KeypadEntry, 14> kKeypad{{
    {0x70, "0"},
    {0x69, "1"},
    {0x72, "2"},
    {0x7A, "3"},
    {0x6B, "4"},
    {0x73, "5"},
    {0x74, "6"},
    {0x6C, "7"},
    {0x75, "8"},
    {0x7D, "9"},
    {0x7C, "*"},
    {0x79, "+"},
    {0x7B, "-"},
    {0x71, "."},
}};

constexpr std::uint8_t kKeypadFirstDigit = 96;
constexpr std::uint8_t kKeypadLastDigit = 105;

// The scan codes of the two tables do not overlap, so the order of the searches does not affect
// the result.
std::optional<std::string_view> LabelOf(std::uint8_t scanCode) {
    if (auto key = std::ranges::find(kKeys, scanCode, &KeyEntry::scanCode); key != kKeys.end()) {
        return key->label;
    }
    if (auto key = std::ranges::find(kKeypad, scanCode, &KeypadEntry::scanCode);
        key != kKeypad.end()) {
        return key->label;
    }
    return std::nullopt;
}

}  // namespace

std::span<const KeyEntry> KeyTable() {
    return kKeys;
}

std::span<const KeypadEntry> KeypadTable() {
    return kKeypad;
}

std::uint8_t KeyToScanCode(std::uint8_t keyCode) {
    auto key = std::ranges::find(kKeys, keyCode, &KeyEntry::keyCode);
    return key == kKeys.end() ? 0 : key->scanCode;
}

std::string ScanCodeLabel(std::uint8_t storedByte) {
    // 0x9C is marked, is looked up as 0x1C and shows "[A]"; 0x8D shows "[Tab]" just as 0x0D does.
    // 0x83 is looked up whole and shows "[F7]".
    const bool marked = storedByte > 0x7F && storedByte != kF7ScanCode;
    const std::uint8_t lookup = marked ? storedByte & 0x7F : storedByte;
    // Tested after masking, so that 0x80, a marker with no key, gives empty text as well.
    if (lookup == 0) {
        return {};
    }
    const auto label = LabelOf(lookup);
    if (!label) {
        return {};
    }
    // Bracketed names stay as they are; a single character is bracketed to show the marker.
    if (marked && label->size() == 1) {
        return "[" + std::string(*label) + "]";
    }
    return std::string(*label);
}

std::uint8_t KeypadDigitChar(std::int16_t keyCode) {
    // Key codes 96 to 105 are consecutive, so 97 becomes '0' + 1, which is '1'.
    if (keyCode < kKeypadFirstDigit || keyCode > kKeypadLastDigit) {
        return 0;
    }
    return static_cast<std::uint8_t>('0' + (keyCode - kKeypadFirstDigit));
}

}  // namespace talverk::keys
