#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace talverk::keys {

// Bit 7 of a stored key byte: a chord key inside a sequence, Shift in a single-key field.
inline constexpr std::uint8_t kMarkerBit = 0x80;
// F7's own make code; never read as a marked 0x03.
inline constexpr std::uint8_t kF7ScanCode = 0x83;

// One key of the US keyboard: Windows virtual-key code, Scan Code Set 2 make code, label.
struct KeyEntry {
    std::uint8_t keyCode;
    std::uint8_t scanCode;
    const char* label;
};

// One numeric-keypad key; its code reaches the window only from a stored image.
struct KeypadEntry {
    std::uint8_t scanCode;
    const char* label;
};

std::span<const KeyEntry> KeyTable();
std::span<const KeypadEntry> KeypadTable();

// Scan code of a pressed key; 0 when the key has none.
std::uint8_t KeyToScanCode(std::uint8_t keyCode);

// Label of a stored key byte; empty for 0 and for bytes outside both tables.
std::string ScanCodeLabel(std::uint8_t storedByte);

// Character code ('0'..'9') of a numeric-keypad digit key; 0 for every other key.
std::uint8_t KeypadDigitChar(std::int16_t keyCode);

}  // namespace talverk::keys
