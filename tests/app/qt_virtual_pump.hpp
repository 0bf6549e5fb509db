#pragma once

#include <QCoreApplication>

#include "events/virtual_clock_pump.hpp"

namespace talverk::app::fakes {

// The window's events on the virtual clock: every wait delivers what Qt has pending, then jumps to
// the next deadline, so a transfer through the window takes no real time.
class QtVirtualPump final : public events::EventPump {
  public:
    events::VirtualClockPump& clock() { return clock_; }

    void processPending() override {
        QCoreApplication::processEvents();
        clock_.processPending();
    }
    void waitForEvents() override {
        QCoreApplication::processEvents();
        clock_.waitForEvents();
    }
    std::unique_ptr<events::OneShotTimer> createTimer() override { return clock_.createTimer(); }

  private:
    events::VirtualClockPump clock_;
};

}  // namespace talverk::app::fakes
