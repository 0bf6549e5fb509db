/*
 * Checks that timers on a blocking pump tick by deadline and are inactive after their single tick.
 */
#include "events/blocking_pump.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace talverk::events {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(BlockingPump, FiresTimersInDeadlineOrder) {
    BlockingPump pump;
    std::vector<std::string> ticks;
    auto slow = pump.createTimer();
    auto fast = pump.createTimer();
    slow->setInterval(3ms);
    fast->setInterval(1ms);
    slow->setTickHandler([&] { ticks.push_back("slow"); });
    fast->setTickHandler([&] { ticks.push_back("fast"); });
    // The slower timer is created and started first, so ticks in start order would fail the test.
    slow->start();
    fast->start();

    // One wait may run one tick or both, hence the loop.
    while (ticks.size() < 2) {
        pump.waitForEvents();
    }

    EXPECT_THAT(ticks, ElementsAre("fast", "slow"));
    EXPECT_FALSE(slow->isActive());
    EXPECT_FALSE(fast->isActive());
}

}  // namespace
}  // namespace talverk::events
