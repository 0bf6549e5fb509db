#pragma once

#include "events/event_pump.hpp"

namespace talverk::app {

// The window's own event loop: a wait sleeps in Qt's event dispatcher, so the window repaints and
// takes clicks throughout while the process uses next to no CPU.
class QtEventPump final : public events::EventPump {
  public:
    void processPending() override;
    void waitForEvents() override;
    std::unique_ptr<events::OneShotTimer> createTimer() override;
};

}  // namespace talverk::app
