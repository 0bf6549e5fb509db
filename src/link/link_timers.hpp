#pragma once

#include <chrono>
#include <memory>

#include "link/event_pump.hpp"
#include "link/one_shot_timer.hpp"

namespace talverk::link {

// The three one-shot timers of the controller link and the flags their ticks set. A waiter clears
// its flag, starts the timer and pumps events until its condition or the flag holds; the flags are
// the only link between a timer and its waiter. Each timer serves one wait at a time.
class LinkTimers {
  public:
    static constexpr std::chrono::milliseconds kReplyInterval{2000};
    static constexpr std::chrono::milliseconds kPollInterval{20};

    // Stops all three timers and sets the fixed intervals of Timer2 and Timer3.
    explicit LinkTimers(EventPump& pump);
    LinkTimers(const LinkTimers&) = delete;
    LinkTimers& operator=(const LinkTimers&) = delete;

    // Delay timer; each WaitMs sets its interval.
    OneShotTimer& Timer1() { return *timer1_; }
    // Reply timer.
    OneShotTimer& Timer2() { return *timer2_; }
    // Status-poll timer.
    OneShotTimer& Timer3() { return *timer3_; }

    bool DelayElapsed = false;
    bool ReplyTimedOut = false;
    bool PollTimedOut = false;

  private:
    std::unique_ptr<OneShotTimer> timer1_;
    std::unique_ptr<OneShotTimer> timer2_;
    std::unique_ptr<OneShotTimer> timer3_;
};

}  // namespace talverk::link
