/*
 * Handles key events for the carriage-return code, the separator and the send key. In scan-code
 * mode a press is stored at once, in the image and, for the first two, as the held key. In ALT
 * mode presses and releases feed the digit entry shared with the sequence boxes, and the release
 * that ends the code sets the held key without writing the image. The send key ignores presses in
 * ALT mode and has no held copy.
 */
#include "keys/single_key_fields.hpp"

#include <string>

#include "image/layout.hpp"
#include "keys/alt_mode_text.hpp"
#include "keys/key_codes.hpp"
#include "keys/scan_code_table.hpp"

namespace talverk::keys {
namespace {

constexpr image::Field ImageField(HeldKey field) {
    return field == HeldKey::kCRCode ? image::kCRCode : image::kExpDateSeparator;
}

}  // namespace

SingleKeyFields::SingleKeyFields(KeySequences& sequences, image::ConfigImage& image,
                                 KeyBoxTexts& texts)
    : sequences_(sequences), image_(image), texts_(texts) {}

void SingleKeyFields::keyPress(HeldKey field, std::uint8_t keyCode, std::uint8_t modifiers) {
    if (sequences_.AltMode()) {
        sequences_.altDigits().keyPress(keyCode);
        return;
    }
    if (keyCode == kCapsLockKey) {
        return;
    }
    const std::uint8_t scanCode = KeyToScanCode(keyCode);
    if (modifiers == 0) {
        // A key without a scan code arrives here as 0 and empties the field. Modifier keys do not
        // get this far, because their own bit is already set when they go down.
        capture(field, scanCode, ScanCodeLabel(scanCode));
    } else if (modifiers == kShiftDown && keyCode != kShiftKey) {
        // Shift+F5 would be F5's code with bit 7, which is F7's own code.
        if (keyCode == kF5Key) {
            capture(field, kF7ScanCode, "[SHF][F5]");
        } else if (scanCode != 0) {
            // Shift with A gives 0x1C | 0x80 = 0x9C and the text "[SHF][A]".
            const auto shifted = static_cast<std::uint8_t>(scanCode | kMarkerBit);
            capture(field, shifted, "[SHF]" + ScanCodeLabel(shifted));
        }
    }
}

void SingleKeyFields::keyRelease(HeldKey field, std::uint8_t keyCode, std::uint8_t modifiers) {
    // While Alt alone is down the code is still being typed, so a release adds a digit in ALT mode
    // and does nothing in scan-code mode.
    if (modifiers == kAltDown) {
        if (sequences_.AltMode()) {
            sequences_.altDigits().collect(keyCode);
        }
        return;
    }
    if (sequences_.AltMode()) {
        // A missing or invalid entry gives 0, which replaces the earlier held key and empties the
        // box.
        const std::uint8_t code = sequences_.altDigits().AltDigitsToByte();
        sequences_.holdKey(field, code, AltModeCharacter(code));
    }
}

void SingleKeyFields::doubleClick(HeldKey field) {
    if (field == HeldKey::kCRCode) {
        sequences_.ClearCRCode();
    } else {
        sequences_.ClearSeparator();
    }
}

void SingleKeyFields::setKeyPress(std::uint8_t keyCode, std::uint8_t modifiers) {
    if (sequences_.AltMode() || modifiers != 0 || keyCode == kCapsLockKey) {
        return;
    }
    const std::uint8_t scanCode = KeyToScanCode(keyCode);
    image::Set(image_, image::kOutKey, scanCode);
    texts_.showSendKey(ScanCodeLabel(scanCode));
}

void SingleKeyFields::ClearSetKey() {
    // Unlike setKeyPress this does not check the mode, so the send key can be cleared in ALT mode
    // too.
    image::Set(image_, image::kOutKey, image::kOutKeyDisable);
    texts_.showSendKey({});
}

void SingleKeyFields::capture(HeldKey field, std::uint8_t value, const std::string& text) {
    // Image byte and held key get the same value, so a later save that folds the held key in
    // changes nothing.
    image::Set(image_, ImageField(field), value);
    sequences_.holdKey(field, value, text);
}

}  // namespace talverk::keys
