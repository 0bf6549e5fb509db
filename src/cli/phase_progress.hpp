#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "events/event_pump.hpp"
#include "events/one_shot_timer.hpp"

namespace talverk::cli {

using Clock = std::function<std::chrono::milliseconds()>;

// One line on standard error with the phase of the transfer running and its elapsed time: kept up
// to date in place on a terminal, and only the start of each phase on anything else, so that a log
// stays readable.
class PhaseProgress {
  public:
    PhaseProgress(std::ostream& err, bool terminal, events::EventPump& pump, Clock clock);

    void begin(int sequence, std::string_view phase);
    // Clears the line on a terminal, for what is printed next.
    void end();
    // As end(), but the phase goes on, shown again at its next tick.
    void clear();

  private:
    void show();

    std::ostream& err_;
    bool terminal_;
    Clock clock_;
    std::unique_ptr<events::OneShotTimer> ticker_;
    std::string phase_;
    std::chrono::milliseconds start_{};
    std::size_t shown_ = 0;
};

}  // namespace talverk::cli
