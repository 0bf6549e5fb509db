#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>

#include "sys/scoped_signal_handlers.hpp"

namespace talverk::app {

// SIGINT, SIGTERM and SIGHUP become a close request delivered by the event loop: the handler only
// writes the signal's number into a pipe. A signal the program was started to ignore stays
// ignored. One at a time.
class CloseSignals {
  public:
    explicit CloseSignals(std::function<void()> onClose);
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;
    // Puts the former handling back.
    ~CloseSignals();

  private:
    std::function<void()> onClose_;
    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::optional<sys::ScopedSignalHandlers> handlers_;
};

}  // namespace talverk::app
