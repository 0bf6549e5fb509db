/*
 * Shows the running phase on one line, redrawn with its elapsed seconds on a terminal and printed
 * once per phase elsewhere. begin() draws the line and starts a ticker made by the event pump,
 * whose handler redraws it. clear() blanks the line but leaves the ticker going, while end() stops
 * it first.
 */
#include "cli/phase_progress.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>
#include <utility>

namespace talverk::cli {

namespace {
constexpr std::chrono::milliseconds kTick{100};
}  // namespace

PhaseProgress::PhaseProgress(std::ostream& err, bool terminal, events::EventPump& pump, Clock clock)
    : err_(err), terminal_(terminal), clock_(std::move(clock)), ticker_(pump.createTimer()) {
    ticker_->setInterval(kTick);
    ticker_->setTickHandler([this] {
        show();
        // The timer fires once per start, so without this the seconds would freeze after the first
        // tick.
        ticker_->start();
    });
}

void PhaseProgress::begin(int sequence, std::string_view phase) {
    phase_ = "Reader " + std::to_string(sequence) + ": " + std::string(phase);
    start_ = clock_();
    if (!terminal_) {
        err_ << phase_ << '\n';
        return;
    }
    show();
    ticker_->start();
}

void PhaseProgress::end() {
    ticker_->stop();
    clear();
}

void PhaseProgress::clear() {
    if (terminal_ && shown_ > 0) {
        err_ << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
        shown_ = 0;
    }
}

void PhaseProgress::show() {
    std::array<char, 32> seconds{};
    std::snprintf(seconds.data(), seconds.size(), " %.1f s",
                  std::chrono::duration<double>(clock_() - start_).count());
    const std::string line = phase_ + seconds.data();
    // Spaces cover the rest of a longer line before: 21 characters over 23 get 2 spaces.
    err_ << '\r' << line << std::string(shown_ > line.size() ? shown_ - line.size() : 0, ' ')
         << std::flush;
    shown_ = std::max(shown_, line.size());
}

}  // namespace talverk::cli
