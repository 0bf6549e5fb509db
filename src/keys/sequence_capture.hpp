#pragma once

#include <cstdint>

#include "image/layout.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::keys {

// Turns the key events of the eight sequence boxes into sequence bytes. In scan-code mode a key
// is stored as it is pressed; keys pressed while one modifier stays held form a chord, marked
// from its second key on. In ALT mode a code typed as Alt + keypad digits is stored when Alt is
// released.
class SequenceCapture {
  public:
    explicit SequenceCapture(KeySequences& sequences);
    SequenceCapture(const SequenceCapture&) = delete;
    SequenceCapture& operator=(const SequenceCapture&) = delete;

    void keyPress(image::Sequence sequence, std::uint8_t keyCode, std::uint8_t modifiers);
    void keyRelease(image::Sequence sequence, std::uint8_t keyCode, std::uint8_t modifiers);
    // Empties the box; the next key starts a new run.
    void doubleClick(image::Sequence sequence);
    // A key box, any of the ten that capture, lost the keyboard: the keys down there come up
    // elsewhere, so none of them counts as held, and an ALT entry begun there stores nothing.
    void keyboardLost();

  private:
    void scanCodePress(image::Sequence sequence, std::uint8_t keyCode, std::uint8_t modifiers);
    void scanCodeRelease(image::Sequence sequence, std::uint8_t keyCode);
    void altModeRelease(image::Sequence sequence, std::uint8_t keyCode, std::uint8_t modifiers);

    KeySequences& sequences_;
    // Shared by all eight boxes, so a chord begun in one box affects the next key in another.
    bool keyHeld_ = false;
    bool chordStarted_ = false;
};

}  // namespace talverk::keys
