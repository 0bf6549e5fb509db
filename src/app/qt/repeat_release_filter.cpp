#include "app/qt/repeat_release_filter.hpp"

namespace talverk::app {

RepeatReleaseFilter::RepeatReleaseFilter(events::EventPump& pump, Release release)
    : pump_(pump), release_(std::move(release)), timer_(pump.createTimer()) {
    timer_->setInterval(kWait);
    timer_->setTickHandler([this] { waitOver(); });
}

void RepeatReleaseFilter::release(std::uint8_t keyCode, std::uint8_t modifiers,
                                  std::uint64_t timestamp) {
    flush();
    if (timestamp == 0) {
        release_(keyCode, modifiers);
        return;
    }
    held_ = Held{keyCode, modifiers, timestamp};
    timer_->start();
}

void RepeatReleaseFilter::press(std::uint8_t keyCode, std::uint64_t timestamp) {
    if (held_ && held_->keyCode == keyCode && held_->timestamp == timestamp) {
        held_.reset();
        timer_->stop();
        return;
    }
    flush();
}

void RepeatReleaseFilter::flush() {
    if (!held_) {
        return;
    }
    // Taken out first: the release's handlers may bring the next event in.
    const Held held = *held_;
    held_.reset();
    timer_->stop();
    release_(held.keyCode, held.modifiers);
}

void RepeatReleaseFilter::waitOver() {
    // A press already on its way decides before the wait counts as over; a release that comes
    // meanwhile lets this one through and waits afresh.
    const std::optional<Held> waited = held_;
    pump_.processPending();
    if (held_ == waited) {
        flush();
    }
}

}  // namespace talverk::app
