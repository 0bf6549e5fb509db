#include "events/link_timers.hpp"

namespace talverk::events {

// A tick stops its timer before it raises the flag, so a timer fires at most once per start.
LinkTimers::Flagged::Flagged(EventPump& pump) : timer(pump.createTimer()) {
    timer->setTickHandler([this] {
        timer->stop();
        flag = true;
    });
    timer->stop();
}

void LinkTimers::Flagged::start() {
    flag = false;
    timer->start();
}

bool LinkTimers::Flagged::end() {
    timer->stop();
    const bool was = flag;
    flag = false;
    return was;
}

LinkTimers::LinkTimers(EventPump& pump) : delay_(pump), reply_(pump), poll_(pump) {
    reply_.timer->setInterval(kReplyInterval);
    poll_.timer->setInterval(kPollInterval);
}

void LinkTimers::StartDelay(std::chrono::milliseconds delay) {
    delay_.timer->setInterval(delay);
    delay_.start();
}

}  // namespace talverk::events
