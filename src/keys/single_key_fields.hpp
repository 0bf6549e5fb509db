#pragma once

#include <cstdint>
#include <string>

#include "image/config_image.hpp"
#include "keys/key_box_texts.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::keys {

// The three settings that are one key each. The carriage-return code and the separator take a
// key alone or with Shift (bit 7), or an Alt + keypad code in ALT mode; the send key takes a key
// without modifiers, in scan-code mode only.
class SingleKeyFields {
  public:
    SingleKeyFields(KeySequences& sequences, image::ConfigImage& image, KeyBoxTexts& texts);
    SingleKeyFields(const SingleKeyFields&) = delete;
    SingleKeyFields& operator=(const SingleKeyFields&) = delete;

    void keyPress(HeldKey field, std::uint8_t keyCode, std::uint8_t modifiers);
    void keyRelease(HeldKey field, std::uint8_t keyCode, std::uint8_t modifiers);
    // Empties the box and the held key; the image byte follows at the next save or write.
    void doubleClick(HeldKey field);

    void setKeyPress(std::uint8_t keyCode, std::uint8_t modifiers);
    void ClearSetKey();

  private:
    void capture(HeldKey field, std::uint8_t value, const std::string& text);

    KeySequences& sequences_;
    image::ConfigImage& image_;
    KeyBoxTexts& texts_;
};

}  // namespace talverk::keys
