#pragma once

#include <array>
#include <cstdint>

namespace talverk::keys {

// The decimal code typed on the numeric keypad while Alt is held. One entry serves every box in
// ALT mode, so digits begun in one box count in the next.
class AltDigitEntry {
  public:
    // Takes the digit of a key released under Alt; a key that is no keypad digit counts as 0. The
    // fourth key throws the whole entry away.
    void collect(std::uint8_t keyCode);
    // The code typed so far, 0 when it is none or invalid. An entry that starts with a non-digit,
    // or has a gap, gives 0 and stays collected; any other entry is used up.
    std::uint8_t AltDigitsToByte();
    void ClearAltDigits();

    int count() const { return count_; }

  private:
    static constexpr int kMaxDigits = 3;

    std::array<std::uint8_t, kMaxDigits + 1> digits_{};
    int count_ = 0;
};

}  // namespace talverk::keys
