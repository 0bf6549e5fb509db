#include "sys/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "support/pipe_ends.hpp"
#ifndef _WIN32
#include "support/pseudo_terminal.hpp"
#endif
#include "sys/unique_fd.hpp"

namespace talverk::sys {
namespace {

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// Input from the null device (a job started with < NUL) has nobody typing behind it, though the
// C runtime on Windows calls every character device a terminal.
TEST(TerminalTest, NeitherTheNullDeviceNorAPipeIsATerminal) {
    const UniqueFd null(::open(kNullDevice, O_RDONLY));
    ASSERT_TRUE(null.valid());
    EXPECT_FALSE(IsTerminal(null.get()));
    const testing_support::PipeEnds pipe = testing_support::OpenPipe();
    ASSERT_TRUE(pipe.readEnd.valid());
    EXPECT_FALSE(IsTerminal(pipe.readEnd.get()));
    DiscardTypedAhead(pipe.readEnd.get());
    QuietTerminal typing(pipe.readEnd.get());
    typing.quiet();
    typing.ask();
    ASSERT_EQ(::write(pipe.writeEnd.get(), "\n", 1), 1);
    char line = 0;
    EXPECT_EQ(::read(pipe.readEnd.get(), &line, 1), 1) << "what a script sends is kept";
}

#ifndef _WIN32  // A pseudo-terminal stands for the technician's.
TEST(TerminalTest, WhatWasTypedAheadOnATerminalIsGone) {
    const testing_support::PseudoTerminal pseudo = testing_support::OpenPseudoTerminal();
    const UniqueFd& master = pseudo.keyboard;
    const UniqueFd& terminal = pseudo.terminal;
    ASSERT_TRUE(terminal.valid());
    EXPECT_TRUE(IsTerminal(terminal.get()));
    ASSERT_EQ(::write(master.get(), "ahead\n", 6), 6);
    // The kernel hands typed keys on to the terminal's line a moment later.
    pollfd typed{.fd = terminal.get(), .events = POLLIN, .revents = 0};
    ASSERT_EQ(::poll(&typed, 1, -1), 1);

    DiscardTypedAhead(terminal.get());

    ASSERT_EQ(::write(master.get(), "now\n", 4), 4);
    char line[16] = {};
    EXPECT_EQ(::read(terminal.get(), line, sizeof line), 4);
    EXPECT_STREQ(line, "now\n");
}

// Echo is all that changes, and the terminal is left as it was found.
TEST(TerminalTest, AQuietTerminalShowsTypedKeysOnlyWhenAsking) {
    const testing_support::PseudoTerminal pseudo = testing_support::OpenPseudoTerminal();
    const UniqueFd& terminal = pseudo.terminal;
    ASSERT_TRUE(terminal.valid());
    const auto settings = [&terminal] {
        termios now{};
        EXPECT_EQ(::tcgetattr(terminal.get(), &now), 0);
        return now;
    };
    const termios found = settings();
    ASSERT_NE(found.c_lflag & ECHO, 0U);
    {
        QuietTerminal typing(terminal.get());
        EXPECT_EQ(settings().c_lflag, found.c_lflag) << "nothing changes before quiet()";
        typing.quiet();
        EXPECT_EQ(settings().c_lflag, found.c_lflag & ~tcflag_t{ECHO | ECHONL});
        EXPECT_EQ(settings().c_iflag, found.c_iflag);
        typing.ask();
        EXPECT_EQ(settings().c_lflag, found.c_lflag);
        typing.quiet();
    }
    EXPECT_EQ(settings().c_lflag, found.c_lflag);
}
#endif

}  // namespace
}  // namespace talverk::sys
