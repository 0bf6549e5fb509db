#pragma once

#include <QPoint>
#include <string_view>

struct _XDisplay;

namespace talverk::app::fakes {

// A technician's hands on an X server: keys and the mouse button through the XTEST extension, on
// a connection of their own, so the server sends the events as it would for a real keyboard,
// auto-repeat included. Keys are named by X keysym names ("a", "Return", "KP_6", "Super_L").
class XTestHands {
  public:
    explicit XTestHands(const char* display);
    XTestHands(const XTestHands&) = delete;
    XTestHands& operator=(const XTestHands&) = delete;
    ~XTestHands();

    bool connected() const { return display_ != nullptr; }

    void press(std::string_view key);
    void release(std::string_view key);
    // Each character of `text` pressed and released in turn: lower-case letters, digits, ".".
    void type(std::string_view text);
    // The pointer to `at` (screen coordinates), the left button pressed and released `count` times.
    void click(QPoint at, int count = 1);
    // Whether the server repeats `key` while it is held.
    void setAutoRepeat(std::string_view key, bool on);

  private:
    void key(std::string_view key, bool down);

    _XDisplay* display_;
};

}  // namespace talverk::app::fakes
