#pragma once

#include <array>
#include <csignal>

namespace talverk::cli {

// While it lives, SIGINT, SIGTERM and SIGHUP do not stop the program but are noted, so a transfer
// runs to its end and hands the PC's keyboard back first. A signal the program was started to
// ignore stays ignored. One at a time.
class HeldSignals {
  public:
    HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    // Puts the former handling back.
    ~HeldSignals();

    // The last held signal that arrived; 0 when none did.
    int caught() const;

  private:
    std::array<struct sigaction, 3> former_{};
};

}  // namespace talverk::cli
