/*
 * Runs timer ticks in real time by sleeping on the steady clock until the schedule's earliest item
 * is due.
 */
#include "events/blocking_pump.hpp"

#include <thread>

namespace talverk::events {

BlockingPump::BlockingPump()
    : epoch_(std::chrono::steady_clock::now()),
      schedule_([this] { return std::chrono::steady_clock::now() - epoch_; }) {}

void BlockingPump::processPending() {
    schedule_.runDue();
}

void BlockingPump::waitForEvents() {
    const auto deadline = epoch_ + schedule_.earliestDueOrAbort();
    // Ends only once the deadline has passed, so runDue finds at least that item due.
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
    schedule_.runDue();
}

std::unique_ptr<OneShotTimer> BlockingPump::createTimer() {
    return schedule_.createTimer();
}

}  // namespace talverk::events
