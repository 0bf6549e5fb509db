/*
 * Filters key events for a box and remembers which keys went down in it, so that unmatched
 * releases are dropped.
 */
#include "form/key_box.hpp"

namespace talverk::form {

void KeyBox::keyPress(std::uint8_t keyCode, std::uint8_t modifiers) {
    if (!enabled()) {
        return;
    }
    pressed_.set(keyCode);
    if (keyPressHandler_) {
        keyPressHandler_(keyCode, modifiers);
    }
}

void KeyBox::keyRelease(std::uint8_t keyCode, std::uint8_t modifiers) {
    if (!enabled() || !pressed_.test(keyCode)) {
        return;
    }
    pressed_.reset(keyCode);
    if (keyReleaseHandler_) {
        keyReleaseHandler_(keyCode, modifiers);
    }
}

// Works for a disabled box too, unlike the key events, so no key stays marked as down.
void KeyBox::forgetPressedKeys() {
    pressed_.reset();
    Run(keyboardLostHandler_);
}

void KeyBox::doubleClick() {
    if (enabled()) {
        Run(doubleClickHandler_);
    }
}

}  // namespace talverk::form
