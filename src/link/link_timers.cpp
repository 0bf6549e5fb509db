#include "link/link_timers.hpp"

namespace talverk::link {
namespace {

// A tick stops its timer before it raises the flag, so a timer fires at most once per start.
void ConnectTick(OneShotTimer& timer, bool& flag) {
    timer.setTickHandler([&timer, &flag] {
        timer.stop();
        flag = true;
    });
}

}  // namespace

LinkTimers::LinkTimers(EventPump& pump)
    : timer1_(pump.createTimer()), timer2_(pump.createTimer()), timer3_(pump.createTimer()) {
    ConnectTick(*timer1_, DelayElapsed);
    ConnectTick(*timer2_, ReplyTimedOut);
    ConnectTick(*timer3_, PollTimedOut);
    timer1_->stop();
    timer2_->stop();
    timer3_->stop();
    timer2_->setInterval(kReplyInterval);
    timer3_->setInterval(kPollInterval);
}

}  // namespace talverk::link
