#pragma once

#include <chrono>
#include <memory>

#include "events/event_pump.hpp"
#include "events/schedule.hpp"

namespace talverk::events {

// An event pump for programs without a window: its only events are its timers' ticks, and a wait
// sleeps until the earliest of them is due.
class BlockingPump final : public EventPump {
  public:
    BlockingPump();
    BlockingPump(const BlockingPump&) = delete;
    BlockingPump& operator=(const BlockingPump&) = delete;

    void processPending() override;
    // With no timer running it would sleep forever, so it aborts.
    void waitForEvents() override;
    std::unique_ptr<OneShotTimer> createTimer() override;

  private:
    std::chrono::steady_clock::time_point epoch_;
    Schedule schedule_;
};

}  // namespace talverk::events
