#include "keys/sequence_capture.hpp"

#include <bit>

#include "keys/key_codes.hpp"
#include "keys/scan_code_table.hpp"

namespace talverk::keys {

using image::Sequence;

SequenceCapture::SequenceCapture(KeySequences& sequences) : sequences_(sequences) {}

void SequenceCapture::keyPress(Sequence sequence, std::uint8_t keyCode, std::uint8_t modifiers) {
    // ALT mode stores nothing on a press; the code is complete only when Alt goes up.
    if (sequences_.AltMode()) {
        sequences_.altDigits().keyPress(keyCode);
    } else {
        scanCodePress(sequence, keyCode, modifiers);
    }
}

void SequenceCapture::keyRelease(Sequence sequence, std::uint8_t keyCode, std::uint8_t modifiers) {
    if (sequences_.AltMode()) {
        altModeRelease(sequence, keyCode, modifiers);
    } else {
        scanCodeRelease(sequence, keyCode);
    }
}

void SequenceCapture::doubleClick(Sequence sequence) {
    sequences_.clear(sequence);
    sequences_.show(sequence);
}

void SequenceCapture::keyboardLost() {
    keyHeld_ = false;
    sequences_.altDigits().cut();
}

void SequenceCapture::scanCodePress(Sequence sequence, std::uint8_t keyCode,
                                    std::uint8_t modifiers) {
    // The grave-accent key's code is the end mark, so it can never be part of a sequence.
    if (keyCode == kGraveAccentKey) {
        keyCode = 0;
    }
    SequenceBuffer& run = sequences_.buffer(sequence);
    auto& bytes = run.bytes;
    if (run.cursor >= static_cast<std::int16_t>(bytes.size())) {
        return;
    }
    // Two or more modifiers held at once start the run over.
    if (std::popcount(static_cast<unsigned>(modifiers & kModifierMask)) >= 2) {
        run = {};
    }
    const std::uint8_t scanCode = KeyToScanCode(keyCode);
    const bool chordKey =
        scanCode != 0 && !IsModifierKey(keyCode) && keyCode != kCapsLockKey && modifiers != 0;
    if (!chordKey) {
        // Caps Lock is the reader's own setting, and a key without a code has nothing to chord.
        const bool accepted = modifiers == 0 ? keyCode != kCapsLockKey : IsModifierKey(keyCode);
        if (!accepted) {
            sequences_.show(sequence);
            return;
        }
        chordStarted_ = false;
    }
    if (run.cursor == 0) {
        sequences_.clear(sequence);
    } else if (keyHeld_) {
        // The key just stored, pressed again while still held, is the keyboard's auto-repeat.
        const std::uint8_t last = bytes[run.cursor - 1];
        if (last == scanCode || (chordKey && last == (scanCode | kMarkerBit))) {
            return;
        }
    }
    // Tab never counts as held, so holding it fills the sequence with tabs.
    if (keyCode != kTabKey) {
        keyHeld_ = true;
    }
    if (!chordKey) {
        bytes[run.cursor] = scanCode;
    } else if (!chordStarted_) {
        bytes[run.cursor] = scanCode;
        chordStarted_ = true;
    } else if (run.cursor >= 1) {
        bytes[run.cursor - 1] |= kMarkerBit;
        bytes[run.cursor] = scanCode | kMarkerBit;
    }
    if (bytes[run.cursor] != 0) {
        ++run.cursor;
    }
    sequences_.show(sequence);
}

void SequenceCapture::scanCodeRelease(Sequence sequence, std::uint8_t keyCode) {
    keyHeld_ = false;
    SequenceBuffer& run = sequences_.buffer(sequence);
    if (run.cursor == 0) {
        return;
    }
    // A modifier released before any key was stored under it was no chord after all.
    if (IsModifierKey(keyCode) && KeyToScanCode(keyCode) == run.bytes[run.cursor - 1]) {
        --run.cursor;
        run.bytes[run.cursor] = 0;
        chordStarted_ = false;
    }
    sequences_.show(sequence);
}

void SequenceCapture::altModeRelease(Sequence sequence, std::uint8_t keyCode,
                                     std::uint8_t modifiers) {
    // With Alt alone still down the released key is a digit of the code being typed.
    if (modifiers == kAltDown) {
        sequences_.altDigits().collect(keyCode);
        return;
    }
    SequenceBuffer& run = sequences_.buffer(sequence);
    if (run.cursor >= static_cast<std::int16_t>(run.bytes.size())) {
        return;
    }
    run.bytes[run.cursor] = sequences_.altDigits().AltDigitsToByte();
    if (run.bytes[run.cursor] != 0) {
        ++run.cursor;
    }
    sequences_.show(sequence);
}

}  // namespace talverk::keys
