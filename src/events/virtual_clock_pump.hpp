#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "events/event_pump.hpp"
#include "events/schedule.hpp"

namespace talverk::events {

// An event pump on a virtual clock that starts at 0 and moves only when a wait jumps it to the next
// deadline: a 2000 ms time-out costs nothing, and tests, fuzzers and soak runs never sleep.
class VirtualClockPump final : public EventPump {
  public:
    VirtualClockPump();
    VirtualClockPump(const VirtualClockPump&) = delete;
    VirtualClockPump& operator=(const VirtualClockPump&) = delete;

    std::chrono::milliseconds now() const { return now_; }

    // Work that arrives as an event at a virtual time, such as a click while a transfer waits.
    void postAt(std::chrono::milliseconds at, std::function<void()> work);
    void postAfter(std::chrono::milliseconds delay, std::function<void()> work);

    void processPending() override;
    // Jumps the clock to the earliest deadline and runs what is due then; with nothing scheduled it
    // would wait forever, so it aborts and a hang shows as a failure.
    void waitForEvents() override;
    std::unique_ptr<OneShotTimer> createTimer() override;

  private:
    std::chrono::milliseconds now_{0};
    Schedule schedule_;
};

}  // namespace talverk::events
