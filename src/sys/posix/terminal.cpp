/*
 * Checks for a terminal, drops unread typing and switches echo off for a while. QuietTerminal
 * keeps the settings found at construction; quiet_ tells whether they must be put back, by ask()
 * or the destructor. It is set only when found_ is, so neither restores from null.
 */
#include "sys/terminal.hpp"

#include <termios.h>
#include <unistd.h>

namespace talverk::sys {

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

void DiscardTypedAhead(int fd) {
    ::tcflush(fd, TCIFLUSH);
}

struct QuietTerminal::Found {
    termios settings;
};

QuietTerminal::QuietTerminal(int fd) : fd_(fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) == 0) {
        found_ = std::make_unique<Found>(Found{settings});
    }
}

QuietTerminal::~QuietTerminal() {
    if (quiet_) {
        ::tcsetattr(fd_, TCSANOW, &found_->settings);
    }
}

void QuietTerminal::quiet() {
    if (!found_) {
        return;
    }
    termios quiet = found_->settings;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    if (::tcsetattr(fd_, TCSANOW, &quiet) == 0) {
        quiet_ = true;
    }
}

void QuietTerminal::ask() {
    // Keys typed before the question must not answer it.
    DiscardTypedAhead(fd_);
    if (quiet_) {
        ::tcsetattr(fd_, TCSANOW, &found_->settings);
        quiet_ = false;
    }
}

}  // namespace talverk::sys
