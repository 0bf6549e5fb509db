#pragma once

#include <memory>

#include "events/one_shot_timer.hpp"

namespace talverk::events {

// The event loop of the one thread everything runs on. Waits pump it so that handlers keep running
// inside them; none spins.
class EventPump {
  public:
    virtual ~EventPump() = default;

    // Runs what is pending now and returns at once.
    virtual void processPending() = 0;
    // Blocks until at least one event, a timer tick included, has been processed.
    virtual void waitForEvents() = 0;
    // The pump must outlive its timers.
    virtual std::unique_ptr<OneShotTimer> createTimer() = 0;
};

}  // namespace talverk::events
