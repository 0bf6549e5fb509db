#pragma once

#include <array>
#include <cstdint>

namespace talverk::keys {

// The decimal code typed on the numeric keypad while Alt is held. One entry serves every box in
// ALT mode, so digits begun in one box count in the next, as long as the keyboard stays there.
class AltDigitEntry {
  public:
    // A key went down in a box: Alt begins the box's entry.
    void keyPress(std::uint8_t keyCode);
    // Takes the digit of a key released under Alt; a key that is no keypad digit counts as 0. The
    // fourth key throws the whole entry away. Under an Alt that went down in another box, or
    // outside the boxes, keys are no digits.
    void collect(std::uint8_t keyCode);
    // The code typed so far, 0 when it is none or invalid. An entry that starts with a non-digit,
    // or has a gap, gives 0 and stays collected; any other entry is used up.
    std::uint8_t AltDigitsToByte();
    void ClearAltDigits();
    // The box lost the keyboard with Alt perhaps still down: its entry ends, storing nothing, and
    // Alt's release is never seen.
    void cut();

    int count() const { return count_; }

  private:
    static constexpr int kMaxDigits = 3;

    std::array<std::uint8_t, kMaxDigits + 1> digits_{};
    int count_ = 0;
    bool altDownInBox_ = false;
};

}  // namespace talverk::keys
