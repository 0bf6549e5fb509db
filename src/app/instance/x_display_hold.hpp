#pragma once

#include <memory>

struct xcb_connection_t;

namespace talverk::app {

// An X server whose last client has left resets and drops every connection that arrives
// meanwhile, and Qt takes a dropped connection for a missing display and aborts. So the window
// connects first, trying again for a while when the connection breaks, and stays connected until
// Qt is: a server that has a client does not reset. Without an X display nothing waits.
class XDisplayHold {
  public:
    XDisplayHold();
    // Once Qt holds a connection of its own.
    void release() { connection_.reset(); }

  private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
};

}  // namespace talverk::app
