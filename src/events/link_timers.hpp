#pragma once

#include <chrono>
#include <memory>

#include "events/event_pump.hpp"
#include "events/one_shot_timer.hpp"

namespace talverk::events {

// The three one-shot timers of the controller link and the flags their ticks set. A waiter starts
// its timer and pumps events until its condition or the flag holds, then ends it; the flags are the
// only link between a timer and its waiter, and only these timers set or clear them. Each timer
// serves one wait at a time.
class LinkTimers {
  public:
    static constexpr std::chrono::milliseconds kReplyInterval{2000};
    static constexpr std::chrono::milliseconds kPollInterval{20};

    // Stops all three timers and sets the fixed intervals of Timer2 and Timer3.
    explicit LinkTimers(EventPump& pump);
    LinkTimers(const LinkTimers&) = delete;
    LinkTimers& operator=(const LinkTimers&) = delete;

    // Delay timer; each delay sets its interval.
    OneShotTimer& Timer1() { return *delay_.timer; }
    // Reply timer.
    OneShotTimer& Timer2() { return *reply_.timer; }
    // Status-poll timer.
    OneShotTimer& Timer3() { return *poll_.timer; }

    bool DelayElapsed() const { return delay_.flag; }
    bool ReplyTimedOut() const { return reply_.flag; }
    bool PollTimedOut() const { return poll_.flag; }

    // Each start clears its flag first, so a flag left from an earlier wait never ends this one
    // early; each end stops the timer, clears the flag and tells whether it had been set.
    void StartDelay(std::chrono::milliseconds delay);
    bool EndDelay() { return delay_.end(); }
    void StartReplyTimer() { reply_.start(); }
    bool EndReplyTimer() { return reply_.end(); }
    void StartPollTimer() { poll_.start(); }
    bool EndPollTimer() { return poll_.end(); }

  private:
    // A timer and the flag its tick raises.
    struct Flagged {
        explicit Flagged(EventPump& pump);
        Flagged(const Flagged&) = delete;
        Flagged& operator=(const Flagged&) = delete;
        void start();
        bool end();

        std::unique_ptr<OneShotTimer> timer;
        bool flag = false;
    };

    Flagged delay_;
    Flagged reply_;
    Flagged poll_;
};

}  // namespace talverk::events
