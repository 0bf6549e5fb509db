#pragma once

#include <memory>
#include <span>

namespace talverk::sys {

// While it lives, each of the signals `numbers` runs `handler`, and calls it interrupts carry on. A
// signal the program was started to ignore stays ignored. The former handling comes back when it
// ends.
//
// Windows has console events in place of most signals: Ctrl+C comes as SIGINT, Ctrl+Break as
// SIGBREAK, and closing the console, logging off or shutting down as SIGTERM. The handler then runs
// on a thread the system starts for it. The system ends the process once a close, log off or shut
// down event has been handled, so that event is answered only once this has ended.
class ScopedSignalHandlers {
  public:
    ScopedSignalHandlers(std::span<const int> numbers, void (*handler)(int));
    ScopedSignalHandlers(const ScopedSignalHandlers&) = delete;
    ScopedSignalHandlers& operator=(const ScopedSignalHandlers&) = delete;
    ~ScopedSignalHandlers();

  private:
    // What ending puts back, or takes away, on this platform.
    struct Former;
    std::unique_ptr<Former> former_;
};

}  // namespace talverk::sys
