#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "image/config_image.hpp"
#include "image/layout.hpp"
#include "keys/alt_digit_entry.hpp"
#include "keys/key_box_texts.hpp"
#include "keys/key_text.hpp"

namespace talverk::keys {

struct SequenceBuffer {
    std::array<std::uint8_t, image::kSequenceLength> bytes{};
    // Bytes captured in the current run and where the next one goes; 0 means no run is in progress.
    std::int16_t cursor = 0;
};

// The eight key sequences between the image and the user, the held keys of the carriage-return
// code and the separator, and the key-entry mode: scan codes, or character codes in ALT mode.
// Shows and clears run to completion without letting other window events in: a key event of the
// same box run between two bytes could leave the box showing a text its buffer no longer holds.
class KeySequences {
  public:
    KeySequences(image::ConfigImage& image, KeyBoxTexts& texts);
    KeySequences(const KeySequences&) = delete;
    KeySequences& operator=(const KeySequences&) = delete;

    SequenceBuffer& buffer(image::Sequence sequence);
    const SequenceBuffer& buffer(image::Sequence sequence) const;

    // Shows the buffer as key labels, or as characters in ALT mode. In scan-code mode the end
    // mark and everything after it are dropped from the buffer itself.
    void show(image::Sequence sequence);
    // Empties the buffer and ends its run; the box keeps its text until the next show.
    void clear(image::Sequence sequence);

    // Track 0 to 2; any other track does nothing.
    void ShowPrefix(int track);
    void ShowSuffix(int track);
    void ShowPreamble();
    void ShowPostamble();
    void ClearPrefix(int track);
    void ClearSuffix(int track);
    void ClearPreamble();
    void ClearPostamble();

    bool AltMode() const { return altMode_; }
    // Stores the mode in the image and empties every sequence and both held keys: a stored key
    // means something else in the other mode. The send key is a scan code in both and stays.
    void SetAltMode(bool on);

    std::uint8_t heldValue(HeldKey field) const;
    std::uint8_t CRCodeValue() const { return heldValue(HeldKey::kCRCode); }
    std::uint8_t SeparatorValue() const { return heldValue(HeldKey::kSeparator); }
    // The held value always matches what the field's box shows, so both are set together.
    void holdKey(HeldKey field, std::uint8_t value, std::string_view text);
    // A stored key the window stopped short of showing: held as stored, its box left alone.
    void keepHeldValue(HeldKey field, std::uint8_t value);
    void ClearCRCode();
    void ClearSeparator();

    AltDigitEntry& altDigits() { return altDigits_; }

  private:
    image::ConfigImage& image_;
    KeyBoxTexts& texts_;
    std::array<SequenceBuffer, image::kSequenceCount> buffers_{};
    std::array<std::uint8_t, 2> held_{};
    AltDigitEntry altDigits_;
    bool altMode_ = false;
};

}  // namespace talverk::keys
