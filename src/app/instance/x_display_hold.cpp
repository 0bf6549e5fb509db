#include "app/instance/x_display_hold.hpp"

#include <xcb/xcb.h>

#include <chrono>
#include <thread>

namespace talverk::app {
namespace {

// A reset takes milliseconds; a display that stays away for this long is not resetting.
constexpr int kAttempts = 40;
constexpr std::chrono::milliseconds kPause{50};

}  // namespace

void XDisplayHold::Disconnect::operator()(xcb_connection_t* connection) const {
    xcb_disconnect(connection);
}

XDisplayHold::XDisplayHold() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        connection_.reset(xcb_connect(nullptr, nullptr));
        const int error = xcb_connection_has_error(connection_.get());
        if (error == 0) {
            return;
        }
        connection_.reset();
        // No display named, or one that cannot exist: nothing to wait for.
        if (error != XCB_CONN_ERROR) {
            return;
        }
        std::this_thread::sleep_for(kPause);
    }
}

}  // namespace talverk::app
