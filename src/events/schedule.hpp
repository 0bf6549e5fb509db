#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "events/one_shot_timer.hpp"

namespace talverk::events {

// Work due at points in time, run by due time and then in the order it was scheduled: the core of
// the plain event pumps. Times are offsets from the owning pump's epoch.
class Schedule {
  public:
    using Time = std::chrono::nanoseconds;
    using Clock = std::function<Time()>;
    using Key = std::pair<Time, std::uint64_t>;

    explicit Schedule(Clock clock);
    Schedule(const Schedule&) = delete;
    Schedule& operator=(const Schedule&) = delete;

    Time now() const { return clock_(); }
    // Work due in the past is due now.
    Key add(Time due, std::function<void()> work);
    void cancel(const Key& key);
    // A wait with nothing scheduled would never end: that is a programming error, so this aborts.
    Time earliestDueOrAbort() const;
    // Runs what is due now and was scheduled before this call; work scheduled meanwhile waits for
    // the next call, so a handler that reschedules itself cannot trap the caller.
    void runDue();
    // The timer must not outlive this schedule.
    std::unique_ptr<OneShotTimer> createTimer();

  private:
    Clock clock_;
    std::map<Key, std::function<void()>> items_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace talverk::events
