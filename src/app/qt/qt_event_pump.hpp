#pragma once

#include "link/event_pump.hpp"

namespace talverk::app {

// The window's own event loop: a wait sleeps in Qt's event dispatcher, so the window repaints and
// takes clicks throughout while the process uses next to no CPU.
class QtEventPump final : public link::EventPump {
  public:
    void processPending() override;
    void waitForEvents() override;
    std::unique_ptr<link::OneShotTimer> createTimer() override;
};

}  // namespace talverk::app
