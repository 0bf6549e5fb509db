#pragma once

#include <optional>

#include "sys/scoped_signal_handlers.hpp"

namespace talverk::cli {

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT do not end the program but are noted, so a
// transfer runs to its end and hands the PC's keyboard back first. SIGTSTP (Ctrl+Z) is held too:
// the program stops only once this ends, when the keyboard is back, and carries on when continued.
// A signal the program was started to ignore stays ignored. One at a time. On Windows the console
// events are held in the same way: Ctrl+C (SIGINT), Ctrl+Break (SIGBREAK) and closing the console
// (SIGTERM), which ends the program once this has ended.
class HeldSignals {
  public:
    HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    // Puts the former handling back, then stops the program if a held SIGTSTP asked for it.
    ~HeldSignals();

    // The last held signal that asked the program to end; 0 when none did.
    int caught() const;

  private:
    std::optional<sys::ScopedSignalHandlers> handlers_;
};

}  // namespace talverk::cli
