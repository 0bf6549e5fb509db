/*
 * Fills a stream buffer from a descriptor, with SIGINT, SIGTERM, SIGHUP and SIGQUIT blocked except
 * during the wait.
 */
#include "sys/interruptible_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace talverk::sys {

InterruptibleInput::~InterruptibleInput() = default;

std::streambuf::int_type InterruptibleInput::underflow() {
    // Blocked but for the wait itself, so a signal noted before it ends the wait at once.
    sigset_t held;
    sigset_t former;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&held, signal);
    }
    pthread_sigmask(SIG_BLOCK, &held, &former);
    ssize_t count = 0;
    while (!stopped_()) {
        pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
        // Swaps in the caller's mask and waits as one step. A signal that came after the check of
        // stopped_ is delivered here, gives EINTR, and the loop asks stopped_ again.
        if (ppoll(&ready, 1, nullptr, &former) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count >= 0 || errno != EINTR) {
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &former, nullptr);
    // Still 0 when stopped_ or a failed wait ended the loop before a read.
    if (count <= 0) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(buffer_[0]);
}

}  // namespace talverk::sys
