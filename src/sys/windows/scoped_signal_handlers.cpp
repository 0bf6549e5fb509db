#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "sys/scoped_signal_handlers.hpp"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <vector>

#include "sys/windows/console_events.hpp"

namespace talverk::sys {
namespace {

struct Registration {
    std::uint64_t id;
    std::vector<int> numbers;
    void (*handler)(int);
};

std::mutex gMutex;
// Told whenever a registration ends.
std::condition_variable gEnded;
// The newest last; it takes an event first.
std::vector<Registration> gRegistrations;
std::uint64_t gNextId = 1;

int SignalOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return SIGINT;
        case CTRL_BREAK_EVENT:
            return SIGBREAK;
        default:
            return SIGTERM;
    }
}

bool EndsTheProcess(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

bool Registered(std::uint64_t id) {
    return std::ranges::any_of(gRegistrations,
                               [id](const Registration& each) { return each.id == id; });
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    return HandleConsoleEvent(event);
}

}  // namespace

int HandleConsoleEvent(unsigned long event) {
    const int signal = SignalOf(event);
    std::unique_lock lock(gMutex);
    const auto taker = std::ranges::find_if(gRegistrations.rbegin(), gRegistrations.rend(),
                                            [signal](const Registration& each) {
                                                return std::ranges::count(each.numbers, signal) > 0;
                                            });
    if (taker == gRegistrations.rend()) {
        return FALSE;
    }
    const std::uint64_t id = taker->id;
    taker->handler(signal);
    SetEvent(ConsoleEventNotice());
    if (EndsTheProcess(event)) {
        gEnded.wait(lock, [id] { return !Registered(id); });
    }
    return TRUE;
}

void* ConsoleEventNotice() {
    static const HANDLE notice = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return notice;
}

// Only the registration's id: the handler is looked up under the lock, so one that has ended is
// never called.
struct ScopedSignalHandlers::Former {
    std::uint64_t id;
};

ScopedSignalHandlers::ScopedSignalHandlers(std::span<const int> numbers, void (*handler)(int)) {
    // Installed once and never taken away: with no registration it passes every event on, as if it
    // were not there. Taking it away could wait on the system's dispatch of a close event, which
    // waits for a registration to end.
    [[maybe_unused]] static const bool installed = SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    const std::scoped_lock lock(gMutex);
    former_ = std::make_unique<Former>(gNextId++);
    gRegistrations.push_back({former_->id, {numbers.begin(), numbers.end()}, handler});
}

ScopedSignalHandlers::~ScopedSignalHandlers() {
    {
        const std::scoped_lock lock(gMutex);
        std::erase_if(gRegistrations,
                      [this](const Registration& each) { return each.id == former_->id; });
    }
    gEnded.notify_all();
}

}  // namespace talverk::sys
