/*
 * Checks the three link timers and the flags their ticks set. Intervals and restarts are tested on
 * a virtual clock, so seconds of waiting cost no real time. The order of steps inside a tick is
 * tested with hand-fired timers, whose stop hook looks at the flag at the moment the timer is
 * stopped.
 */
#include "events/link_timers.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "events/virtual_clock_pump.hpp"

namespace talverk::events {
namespace {

using namespace std::chrono_literals;

// A timer fired by hand that stays active through its tick, as a periodic timer would, and notes
// the moment it is stopped.
class HandTimer final : public OneShotTimer {
  public:
    // Called at the start of stop(), while the timer still counts as active. May be left empty.
    std::function<void()> onStop;

    void setInterval(std::chrono::milliseconds interval) override { interval_ = interval; }
    std::chrono::milliseconds interval() const override { return interval_; }
    void start() override { active_ = true; }
    void stop() override {
        if (onStop) {
            onStop();
        }
        active_ = false;
    }
    bool isActive() const override { return active_; }
    void setTickHandler(TickHandler handler) override { handler_ = std::move(handler); }
    // Runs the handler directly, whether or not the timer is active, and leaves the active state
    // alone; only the handler can stop the timer.
    void fire() { handler_(); }

  private:
    std::chrono::milliseconds interval_{0};
    bool active_ = false;
    TickHandler handler_;
};

// Never runs anything by itself, so a tick happens only when a test calls fire().
class HandTimerPump final : public EventPump {
  public:
    void processPending() override {}
    void waitForEvents() override {}
    std::unique_ptr<OneShotTimer> createTimer() override { return std::make_unique<HandTimer>(); }
};

TEST(LinkTimers, StartUpSetsTheFixedIntervals) {
    VirtualClockPump pump;
    LinkTimers timers(pump);
    EXPECT_EQ(timers.Timer2().interval(), 2000ms);
    EXPECT_EQ(timers.Timer3().interval(), 20ms);
    EXPECT_FALSE(timers.Timer1().isActive());
    EXPECT_FALSE(timers.Timer2().isActive());
    EXPECT_FALSE(timers.Timer3().isActive());
    EXPECT_FALSE(timers.DelayElapsed() || timers.ReplyTimedOut() || timers.PollTimedOut());
}

TEST(LinkTimers, TickStopsItsTimerBeforeSettingTheFlag) {
    HandTimerPump pump;
    LinkTimers timers(pump);
    struct Row {
        const char* name;
        OneShotTimer& timer;
        bool (LinkTimers::*flag)() const;
    };
    for (const Row& row : {Row{"Timer1", timers.Timer1(), &LinkTimers::DelayElapsed},
                           Row{"Timer2", timers.Timer2(), &LinkTimers::ReplyTimedOut},
                           Row{"Timer3", timers.Timer3(), &LinkTimers::PollTimedOut}}) {
        SCOPED_TRACE(row.name);
        // Valid because every timer this pump creates is a HandTimer.
        auto& timer = static_cast<HandTimer&>(row.timer);
        std::vector<bool> flagWhenStopped;
        timer.onStop = [&] { flagWhenStopped.push_back((timers.*row.flag)()); };
        timer.start();

        timer.fire();

        // Exactly one stop, with the flag still clear. A handler that set the flag first would
        // give {true}, and one that never stopped the timer would give an empty list.
        EXPECT_EQ(flagWhenStopped, std::vector<bool>{false});
        EXPECT_TRUE((timers.*row.flag)());
        EXPECT_FALSE(timer.isActive());
    }
}

TEST(LinkTimers, RestartedTimerFiresAgainAfterItsFullInterval) {
    VirtualClockPump pump;
    LinkTimers timers(pump);
    timers.StartReplyTimer();
    pump.waitForEvents();
    ASSERT_TRUE(timers.ReplyTimedOut());
    EXPECT_EQ(pump.now(), 2000ms);

    pump.postAt(2500ms, [&] { timers.StartReplyTimer(); });
    // Starts as true so that the test also fails if the probe at 4499ms never runs.
    bool setEarly = true;
    pump.postAt(4499ms, [&] { setEarly = timers.ReplyTimedOut(); });
    // The two waits reach the restart at 2500ms and the probe at 4499ms. The flag was set at
    // 2000ms, so finding it clear shows that restarting clears it. The third wait reaches 2500 +
    // 2000 = 4500ms.
    pump.waitForEvents();
    pump.waitForEvents();
    EXPECT_FALSE(setEarly);
    pump.waitForEvents();
    EXPECT_EQ(pump.now(), 4500ms);
    EXPECT_TRUE(timers.ReplyTimedOut());
}

}  // namespace
}  // namespace talverk::events
