#pragma once

#include <csignal>
#include <span>
#include <utility>
#include <vector>

namespace talverk::sys {

// While it lives, each of the signals `numbers` runs `handler`, and calls it interrupts carry on. A
// signal the program was started to ignore stays ignored. The former handling comes back when it
// ends.
class ScopedSignalHandlers {
  public:
    ScopedSignalHandlers(std::span<const int> numbers, void (*handler)(int));
    ScopedSignalHandlers(const ScopedSignalHandlers&) = delete;
    ScopedSignalHandlers& operator=(const ScopedSignalHandlers&) = delete;
    ~ScopedSignalHandlers();

  private:
    std::vector<std::pair<int, struct sigaction>> former_;
};

}  // namespace talverk::sys
