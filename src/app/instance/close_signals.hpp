#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "sys/close_signal_pipe.hpp"

namespace talverk::app {

// SIGINT, SIGTERM and SIGHUP become a close request delivered by the event loop. One at a time.
class CloseSignals {
  public:
    explicit CloseSignals(std::function<void()> onClose);
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

  private:
    std::function<void()> onClose_;
    sys::CloseSignalPipe pipe_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace talverk::app
