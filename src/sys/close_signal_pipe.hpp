#pragma once

#include <optional>

#include "sys/scoped_signal_handlers.hpp"

namespace talverk::sys {

// SIGINT, SIGTERM and SIGHUP written as their numbers into a pipe, so that an event loop hears a
// request to close from a descriptor: the handler does nothing else. A signal the program was
// started to ignore stays ignored. One at a time.
class CloseSignalPipe {
  public:
    // Catches the signals; catches nothing when no pipe could be made (descriptor() is then -1).
    CloseSignalPipe();
    CloseSignalPipe(const CloseSignalPipe&) = delete;
    CloseSignalPipe& operator=(const CloseSignalPipe&) = delete;
    // Puts the former handling back.
    ~CloseSignalPipe() = default;

    // Readable while a request waits.
    int descriptor() const { return readEnd_; }
    // Takes every request waiting now.
    void drain() const;

  private:
    int readEnd_ = -1;
    std::optional<ScopedSignalHandlers> handlers_;
};

}  // namespace talverk::sys
