/*
 * Fits a QTimer to the timer interface: the calls go straight to the QTimer, and its timeout
 * reaches the stored handler through a connection made in the constructor.
 */
#pragma once

#include <QTimer>

#include "events/one_shot_timer.hpp"

namespace talverk::app {

// A single-shot QTimer; precise, since the link's polls and time-outs count in milliseconds.
class QtOneShotTimer final : public events::OneShotTimer {
  public:
    QtOneShotTimer();
    // The timeout connection captures `this`, so the object has to stay where it was built;
    // deleting the copies rules out moves too.
    QtOneShotTimer(const QtOneShotTimer&) = delete;
    QtOneShotTimer& operator=(const QtOneShotTimer&) = delete;

    void setInterval(std::chrono::milliseconds interval) override { timer_.setInterval(interval); }
    std::chrono::milliseconds interval() const override { return timer_.intervalAsDuration(); }
    // Starting a timer that already runs begins its interval anew.
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    void setTickHandler(TickHandler handler) override { handler_ = std::move(handler); }

  private:
    QTimer timer_;
    TickHandler handler_;
};

}  // namespace talverk::app
