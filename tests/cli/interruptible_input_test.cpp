/*
 * Reads lines from a pipe through an InterruptibleInput placed under a std::istream, and checks
 * that the input ends when the writer closes or when a signal has been caught. The callback given
 * to the input asks HeldSignals for the caught signal, so HeldSignals is made first and outlives
 * the input.
 */
#include "sys/interruptible_input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <csignal>
#include <istream>
#include <string>
#include <utility>

#include "cli/held_signals.hpp"
#include "signal_sender.hpp"
#include "support/pipe_ends.hpp"
#include "sys/unique_fd.hpp"

namespace talverk::cli {
namespace {

class InterruptibleInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::PipeEnds pipe = testing_support::OpenPipe();
        ASSERT_TRUE(pipe.readEnd.valid());
        readEnd_ = std::move(pipe.readEnd);
        writeEnd_ = std::move(pipe.writeEnd);
    }

    sys::UniqueFd readEnd_;
    sys::UniqueFd writeEnd_;
};

TEST_F(InterruptibleInputTest, GivesTheLinesWritten) {
    const HeldSignals held;
    sys::InterruptibleInput input(readEnd_.get(), [&] { return held.caught() != 0; });
    std::istream in(&input);
    ASSERT_EQ(::write(writeEnd_.get(), "\nq\n", 3), 3);
    // Closing the write end gives the reader its end of file; otherwise the third getline would go
    // on waiting.
    writeEnd_.reset();

    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "q");
    EXPECT_FALSE(std::getline(in, line));
}

// The pipe stays open and empty: only the held signal can end the wait.
TEST_F(InterruptibleInputTest, AHeldSignalEndsTheInput) {
    const HeldSignals held;
    sys::InterruptibleInput input(readEnd_.get(), [&] { return held.caught() != 0; });
    std::istream in(&input);
    SignalSender signals;
    // The signal must already be held, as the default action of SIGINT would end the test program.
    signals.send(SIGINT);

    std::string line;
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_EQ(held.caught(), SIGINT);
}

}  // namespace
}  // namespace talverk::cli
