#pragma once

#include <bitset>
#include <cstdint>
#include <functional>

#include "form/text_control.hpp"

namespace talverk::form {

// A read-only box in which key presses are captured instead of typed. Key events carry a Windows
// virtual-key code and the modifier state (bit 0 Shift, bit 1 Ctrl, bit 2 Alt).
class KeyBox final : public TextControl {
  public:
    using KeyHandler = std::function<void(std::uint8_t keyCode, std::uint8_t modifiers)>;

    using TextControl::TextControl;

    // What the user does; a disabled box receives none of it, as in the window. A release counts
    // only for a key whose press the box received since it last lost the focus: the Enter that
    // closed a dialog comes up in the box, but went down in the dialog.
    void keyPress(std::uint8_t keyCode, std::uint8_t modifiers);
    void keyRelease(std::uint8_t keyCode, std::uint8_t modifiers);
    void doubleClick();
    // The keyboard went to another window while the box kept the focus.
    void forgetPressedKeys();

    void onKeyPress(KeyHandler handler) { keyPressHandler_ = std::move(handler); }
    void onKeyRelease(KeyHandler handler) { keyReleaseHandler_ = std::move(handler); }
    void onDoubleClick(Handler handler) { doubleClickHandler_ = std::move(handler); }
    void onFocusGained(Handler handler) { focusHandler_ = std::move(handler); }
    // The keys still down in the box will come up elsewhere: on losing the focus, and on
    // forgetPressedKeys.
    void onKeyboardLost(Handler handler) { keyboardLostHandler_ = std::move(handler); }

  private:
    void focusGained() override { Run(focusHandler_); }
    void focusLost() override { forgetPressedKeys(); }

    KeyHandler keyPressHandler_;
    KeyHandler keyReleaseHandler_;
    Handler doubleClickHandler_;
    Handler focusHandler_;
    Handler keyboardLostHandler_;
    std::bitset<256> pressed_;
};

}  // namespace talverk::form
