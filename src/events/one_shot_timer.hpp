#pragma once

#include <chrono>
#include <functional>

namespace talverk::events {

// A timer that runs out once per start, delivered by the event pump that made it.
class OneShotTimer {
  public:
    using TickHandler = std::function<void()>;

    virtual ~OneShotTimer() = default;

    virtual void setInterval(std::chrono::milliseconds interval) = 0;
    virtual std::chrono::milliseconds interval() const = 0;
    // Starting a running timer starts it afresh with its full interval.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Runs from the event pump once the interval has passed after a start.
    virtual void setTickHandler(TickHandler handler) = 0;
};

}  // namespace talverk::events
