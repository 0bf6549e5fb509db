/*
 * Checks the pump whose time moves only when a test waits. Posted work and timers share one
 * timeline: processing runs what is due without moving the clock, while waiting jumps to the next
 * deadline and runs what is due there. The fixture logs each run with its virtual time, so order
 * and timing are compared together.
 */
#include "events/virtual_clock_pump.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace talverk::events {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class VirtualClockPumpTest : public ::testing::Test {
  protected:
    // The time is read when the returned function runs, not when it is made, so "a" posted for
    // 10ms logs "a@10".
    std::function<void()> Record(std::string name) {
        return [this, name] { ran.push_back(name + "@" + std::to_string(pump.now().count())); };
    }

    VirtualClockPump pump;
    std::vector<std::string> ran;
};

TEST_F(VirtualClockPumpTest, ProcessPendingRunsOnlyWhatIsDueNow) {
    pump.postAt(0ms, Record("now"));
    pump.postAt(10ms, Record("later"));

    pump.processPending();
    // The second call shows that work already run is gone from the queue.
    pump.processPending();

    EXPECT_THAT(ran, ElementsAre("now@0"));
    EXPECT_EQ(pump.now(), 0ms);
}

TEST_F(VirtualClockPumpTest, WaitForEventsJumpsToTheEarliestDeadline) {
    pump.postAt(30ms, Record("c"));
    pump.postAt(10ms, Record("a"));
    pump.postAt(10ms, Record("b"));

    // One wait runs everything due at the earliest deadline, and equal deadlines keep the order of
    // posting.
    pump.waitForEvents();
    EXPECT_THAT(ran, ElementsAre("a@10", "b@10"));

    // Counted from the current 10ms, so it falls due at 15ms, ahead of "c".
    pump.postAfter(5ms, Record("d"));
    pump.waitForEvents();
    pump.waitForEvents();
    EXPECT_THAT(ran, ElementsAre("a@10", "b@10", "d@15", "c@30"));
}

TEST_F(VirtualClockPumpTest, TimerRunsOutOncePerStart) {
    auto timer = pump.createTimer();
    timer->setInterval(50ms);
    timer->setTickHandler(Record("tick"));
    timer->start();
    // Starting again starts afresh.
    pump.postAt(20ms, [&] { timer->start(); });
    pump.postAt(200ms, Record("end"));

    // The first wait reaches the restart at 20ms, which drops the old deadline of 50ms; the second
    // reaches the tick at 20 + 50 = 70ms.
    pump.waitForEvents();
    pump.waitForEvents();
    EXPECT_FALSE(timer->isActive());
    pump.waitForEvents();

    EXPECT_THAT(ran, ElementsAre("tick@70", "end@200"));
}

TEST_F(VirtualClockPumpTest, StoppedOrDestroyedTimerDoesNotFire) {
    auto stopped = pump.createTimer();
    auto destroyed = pump.createTimer();
    for (auto* timer : {stopped.get(), destroyed.get()}) {
        timer->setInterval(10ms);
        timer->setTickHandler(Record("tick"));
        timer->start();
    }
    stopped->stop();
    destroyed.reset();
    pump.postAt(100ms, Record("end"));

    // A single wait has to go straight to 100ms, so the dropped deadlines at 10ms may not even
    // cause an empty wake-up.
    pump.waitForEvents();

    EXPECT_THAT(ran, ElementsAre("end@100"));
}

// A handler that posts work for now cannot keep processPending from returning.
TEST_F(VirtualClockPumpTest, WorkPostedWhileProcessingWaitsForTheNextCall) {
    int runs = 0;
    // Captures itself by reference so that each run can post the same function again.
    std::function<void()> again = [&] {
        ++runs;
        pump.postAfter(0ms, again);
    };
    pump.postAt(0ms, again);

    pump.processPending();
    EXPECT_EQ(runs, 1);
    pump.processPending();
    EXPECT_EQ(runs, 2);
}

// The death test runs the wait in a child process and looks for the message in its error output.
TEST_F(VirtualClockPumpTest, WaitingWithNothingScheduledIsAProgrammingError) {
    EXPECT_DEATH(pump.waitForEvents(), "nothing is scheduled");
}

}  // namespace
}  // namespace talverk::events
