#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "events/event_pump.hpp"

namespace talverk::app {

// X sends the auto-repeat of a held key as a release and a press with one timestamp, and Qt flags
// the release only when it already holds the press, which it now and then does not. So a release
// waits until the next event shows whether it was real: a press of the same key at the same time
// drops it; any other event, or a short wait without one, lets it through.
class RepeatReleaseFilter {
  public:
    using Release = std::function<void(std::uint8_t keyCode, std::uint8_t modifiers)>;

    // `pump` makes the timer of the wait and must outlive the filter.
    RepeatReleaseFilter(events::EventPump& pump, Release release);

    // Holds the release of `keyCode`; one without a time cannot be paired, so it goes at once.
    void release(std::uint8_t keyCode, std::uint8_t modifiers, std::uint64_t timestamp);
    // Runs before a press goes on: drops the held release when the press repeats it, lets it
    // through otherwise.
    void press(std::uint8_t keyCode, std::uint64_t timestamp);
    // Something else happened: a held release goes now.
    void flush();

    static constexpr std::chrono::milliseconds kWait{50};

  private:
    struct Held {
        std::uint8_t keyCode;
        std::uint8_t modifiers;
        std::uint64_t timestamp;

        bool operator==(const Held&) const = default;
    };

    void waitOver();

    events::EventPump& pump_;
    Release release_;
    std::unique_ptr<events::OneShotTimer> timer_;
    std::optional<Held> held_;
};

}  // namespace talverk::app
