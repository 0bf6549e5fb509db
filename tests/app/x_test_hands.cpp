/*
 * Sends made-up keyboard and mouse input to an X display through XTEST. Typing goes through press
 * and release, which share one helper that looks up the keycode, queues the event and flushes it.
 * A failed open leaves the connection null and only the destructor checks for that, so connected()
 * must hold before any input call.
 */
#include "x_test_hands.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <string>

namespace talverk::app::fakes {
namespace {

KeyCode Code(Display* display, std::string_view key) {
    const std::string name(key);
    return XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
}

}  // namespace

XTestHands::XTestHands(const char* display) : display_(XOpenDisplay(display)) {}

XTestHands::~XTestHands() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void XTestHands::press(std::string_view key) {
    this->key(key, true);
}

void XTestHands::release(std::string_view key) {
    this->key(key, false);
}

void XTestHands::type(std::string_view text) {
    // No modifier is pressed, so a character that needs Shift would come out as its key's
    // unshifted one.
    for (const char c : text) {
        const std::string_view name =
            c == '.' ? std::string_view("period") : std::string_view(&c, 1);
        press(name);
        release(name);
    }
}

void XTestHands::click(QPoint at, int count) {
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    }
    XFlush(display_);
}

void XTestHands::setAutoRepeat(std::string_view key, bool on) {
    XKeyboardControl control{};
    control.key = Code(display_, key);
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
    // XSync waits until the server has handled the change, so a press straight afterwards already
    // follows it.
    XSync(display_, False);
}

void XTestHands::key(std::string_view key, bool down) {
    XTestFakeKeyEvent(display_, Code(display_, key), down ? True : False, CurrentTime);
    XFlush(display_);
}

}  // namespace talverk::app::fakes
