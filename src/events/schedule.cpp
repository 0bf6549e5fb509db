/*
 * Keeps due work in a map ordered by time and sequence number, and builds one-shot timers on it. A
 * started timer has one item in the map and remembers its key; a tick or a stop forgets the key,
 * so timer and map stay in step.
 */
#include "events/schedule.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace talverk::events {
namespace {

class ScheduledTimer final : public OneShotTimer {
  public:
    explicit ScheduledTimer(Schedule& schedule) : schedule_(schedule) {}
    ScheduledTimer(const ScheduledTimer&) = delete;
    ScheduledTimer& operator=(const ScheduledTimer&) = delete;
    ~ScheduledTimer() override { stop(); }

    void setInterval(std::chrono::milliseconds interval) override { interval_ = interval; }
    std::chrono::milliseconds interval() const override { return interval_; }

    void start() override {
        // Removes the earlier item, whose key is about to be replaced; otherwise a restarted timer
        // would tick twice.
        stop();
        pending_ = schedule_.add(schedule_.now() + interval_, [this] {
            // Cleared before the handler runs: a handler that restarts the timer sets a new key,
            // which a later reset would lose.
            pending_.reset();
            if (handler_) {
                handler_();
            }
        });
    }

    void stop() override {
        if (pending_) {
            schedule_.cancel(*pending_);
            pending_.reset();
        }
    }

    bool isActive() const override { return pending_.has_value(); }
    void setTickHandler(TickHandler handler) override { handler_ = std::move(handler); }

  private:
    Schedule& schedule_;
    std::chrono::milliseconds interval_{0};
    std::optional<Schedule::Key> pending_;
    TickHandler handler_;
};

}  // namespace

Schedule::Schedule(Clock clock) : clock_(std::move(clock)) {}

Schedule::Key Schedule::add(Time due, std::function<void()> work) {
    // The sequence number keeps items with equal due times apart. With the clock at 50 ms, work
    // due at 30 ms is filed under 50 ms.
    const Key key{std::max(due, clock_()), nextSequence_++};
    items_.emplace(key, std::move(work));
    return key;
}

void Schedule::cancel(const Key& key) {
    items_.erase(key);
}

Schedule::Time Schedule::earliestDueOrAbort() const {
    if (items_.empty()) {
        std::fputs("EventPump::waitForEvents: nothing is scheduled, so the wait would never end\n",
                   stderr);
        std::abort();
    }
    return items_.begin()->first.first;
}

void Schedule::runDue() {
    const Time now = clock_();
    const std::uint64_t scheduledBefore = nextSequence_;
    // Work added from here on is due no earlier than now, so it sorts after everything due now.
    while (!items_.empty()) {
        const auto first = items_.begin();
        // The sequence test catches work added during this call and due at once, such as a 0 ms
        // timer restarted by its own tick.
        if (first->first.first > now || first->first.second >= scheduledBefore) {
            break;
        }
        // Taken out of the map before it runs, because the work may itself add or cancel items.
        auto work = std::move(first->second);
        items_.erase(first);
        work();
    }
}

std::unique_ptr<OneShotTimer> Schedule::createTimer() {
    return std::make_unique<ScheduledTimer>(*this);
}

}  // namespace talverk::events
