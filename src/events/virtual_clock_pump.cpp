/*
 * Replaces real waiting with a count of whole milliseconds that only waitForEvents moves, and
 * leaves the ordering and running of work to the schedule.
 */
#include "events/virtual_clock_pump.hpp"

#include <algorithm>

namespace talverk::events {

VirtualClockPump::VirtualClockPump() : schedule_([this] { return Schedule::Time{now_}; }) {}

void VirtualClockPump::postAt(std::chrono::milliseconds at, std::function<void()> work) {
    schedule_.add(at, std::move(work));
}

void VirtualClockPump::postAfter(std::chrono::milliseconds delay, std::function<void()> work) {
    postAt(now_ + delay, std::move(work));
}

void VirtualClockPump::processPending() {
    schedule_.runDue();
}

void VirtualClockPump::waitForEvents() {
    // Rounded up, so the clock never stops short of the deadline: 1.5 ms becomes 2 ms.
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(schedule_.earliestDueOrAbort());
    now_ = std::max(now_, due);
    schedule_.runDue();
}

std::unique_ptr<OneShotTimer> VirtualClockPump::createTimer() {
    return schedule_.createTimer();
}

}  // namespace talverk::events
