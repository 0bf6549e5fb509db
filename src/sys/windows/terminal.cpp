/*
 * Finds the console behind a descriptor and turns its echo off and back on. The mode saved at
 * construction is what ask() and the destructor put back, and only while quiet_ is set.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "sys/terminal.hpp"

#include <io.h>
#include <windows.h>

namespace talverk::sys {

namespace {

HANDLE Console(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is no console, such as a file or pipe.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool IsTerminal(int fd) {
    return Console(fd) != nullptr;
}

void DiscardTypedAhead(int fd) {
    if (const HANDLE console = Console(fd)) {
        ::FlushConsoleInputBuffer(console);
    }
}

struct QuietTerminal::Found {
    HANDLE console;
    DWORD mode;
};

QuietTerminal::QuietTerminal(int fd) : fd_(fd) {
    DWORD mode = 0;
    if (const HANDLE console = Console(fd);
        console != nullptr && ::GetConsoleMode(console, &mode)) {
        found_ = std::make_unique<Found>(Found{console, mode});
    }
}

QuietTerminal::~QuietTerminal() {
    if (quiet_) {
        ::SetConsoleMode(found_->console, found_->mode);
    }
}

void QuietTerminal::quiet() {
    if (found_ &&
        ::SetConsoleMode(found_->console, found_->mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT))) {
        // Set only once the mode has changed, so a true quiet_ also means found_ is not null.
        quiet_ = true;
    }
}

void QuietTerminal::ask() {
    // Drops what was typed while the echo was off.
    DiscardTypedAhead(fd_);
    if (quiet_) {
        ::SetConsoleMode(found_->console, found_->mode);
        quiet_ = false;
    }
}

}  // namespace talverk::sys
