#include "sys/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include "support/pipe_ends.hpp"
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
    ASSERT_EQ(::write(pipe.writeEnd.get(), "\n", 1), 1);
    char line = 0;
    EXPECT_EQ(::read(pipe.readEnd.get(), &line, 1), 1) << "what a script sends is kept";
}

#ifndef _WIN32  // A pseudo-terminal stands for the technician's.
TEST(TerminalTest, WhatWasTypedAheadOnATerminalIsGone) {
    const UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_TRUE(master.valid());
    ASSERT_EQ(::grantpt(master.get()), 0);
    ASSERT_EQ(::unlockpt(master.get()), 0);
    const UniqueFd terminal(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY));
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
#endif

}  // namespace
}  // namespace talverk::sys
