/*
 * Runs the console event handler for a signal on its own thread and returns once the event is
 * noted; the destructor joins those threads.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "signal_sender.hpp"

#include <windows.h>

#include <csignal>

#include "sys/windows/console_events.hpp"

namespace talverk::cli {

SignalSender::~SignalSender() {
    for (std::thread& handler : handlers_) {
        handler.join();
    }
}

void SignalSender::send(int signal) {
    const DWORD event = signal == SIGINT     ? CTRL_C_EVENT
                        : signal == SIGBREAK ? CTRL_BREAK_EVENT
                                             : CTRL_CLOSE_EVENT;
    const HANDLE noted = sys::ConsoleEventNotice();
    // Reset before the thread starts: an event still set from an earlier send would end the wait
    // at once.
    ResetEvent(noted);
    handlers_.emplace_back([this, event, noted] {
        if (!sys::HandleConsoleEvent(event)) {
            // Nobody took it; the system would end the process here.
            SetEvent(noted);
        }
        ++returned_;
    });
    WaitForSingleObject(noted, INFINITE);
}

}  // namespace talverk::cli
