#pragma once

#include <QSocketNotifier>
#include <QWidget>
#include <memory>

#include "sys/user_socket.hpp"

namespace talverk::app {

// Brings `window` to the front whenever a later start of the same program by the same user asks
// through `requests`. Both must outlive it; without a listening socket it does nothing.
class FrontRequests {
  public:
    FrontRequests(const sys::UserSocketListener& requests, QWidget& window);

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace talverk::app
