/*
 * Installs a handler for two signals within an inner scope and reads back what is installed during
 * and after it, with one signal at its default and the other ignored beforehand.
 */
#include "sys/scoped_signal_handlers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <csignal>

namespace talverk::sys {
namespace {

volatile std::sig_atomic_t gNoted = 0;

void Note(int signal) {
    gNoted = signal;
}

// With a null new action, sigaction reports the current one and changes nothing.
void (*HandlerOf(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(ScopedSignalHandlersTest, HandlesWhileItLivesAndPutsTheFormerBack) {
    constexpr std::array<int, 2> kSignals = {SIGUSR1, SIGUSR2};
    std::signal(SIGUSR1, SIG_DFL);
    std::signal(SIGUSR2, SIG_IGN);
    {
        const ScopedSignalHandlers handlers(kSignals, Note);
        EXPECT_EQ(HandlerOf(SIGUSR1), &Note);
        EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN) << "ignored from the start, so it stays ignored";
        gNoted = 0;
        // raise returns only after the handler has run, so gNoted can be checked right away.
        std::raise(SIGUSR1);
        EXPECT_EQ(gNoted, SIGUSR1);
    }
    EXPECT_EQ(HandlerOf(SIGUSR1), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN);
    std::signal(SIGUSR2, SIG_DFL);
}

}  // namespace
}  // namespace talverk::sys
