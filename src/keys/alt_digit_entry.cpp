/*
 * Gathers up to three keypad digits released under Alt into one byte: keyPress must see Alt go
 * down before collect takes a digit, and AltDigitsToByte then reads the entry.
 */
#include "keys/alt_digit_entry.hpp"

#include "keys/key_codes.hpp"
#include "keys/scan_code_table.hpp"

namespace talverk::keys {

void AltDigitEntry::keyPress(std::uint8_t keyCode) {
    if (keyCode == kAltKey) {
        altDownInBox_ = true;
    }
}

void AltDigitEntry::collect(std::uint8_t keyCode) {
    if (!altDownInBox_) {
        return;
    }
    // The array has one slot more than kMaxDigits, so the fourth key's write stays in bounds
    // before the entry is cleared.
    digits_[count_] = KeypadDigitChar(keyCode);
    if (count_ < kMaxDigits) {
        ++count_;
    } else {
        ClearAltDigits();
    }
}

std::uint8_t AltDigitEntry::AltDigitsToByte() {
    int value = 0;
    for (int position = 0; position < kMaxDigits; ++position) {
        const bool gap =
            position == 0 ? digits_[0] == 0 : digits_[position - 1] == 0 && digits_[position] != 0;
        if (gap) {
            return 0;
        }
        if (digits_[position] != 0) {
            value = value * 10 + (digits_[position] - '0');
        }
    }
    ClearAltDigits();
    // Digits 6 and 5 give 65, while 3, 0, 0 give 300, which does not fit a byte and becomes 0.
    return value > 0xFF ? 0 : static_cast<std::uint8_t>(value);
}

void AltDigitEntry::ClearAltDigits() {
    digits_ = {};
    count_ = 0;
}

void AltDigitEntry::cut() {
    ClearAltDigits();
    altDownInBox_ = false;
}

}  // namespace talverk::keys
