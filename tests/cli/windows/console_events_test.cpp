/*
 * Checks how Windows console events become signals the program can hold, and how a held signal
 * ends a wait for input or a running transfer. The handler runs on a thread of its own, so the
 * tests line up two threads through the notice event, the lifetime of HeldSignals and joins.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <istream>
#include <string>
#include <thread>

#include "cli/held_signals.hpp"
#include "signal_sender.hpp"
#include "sys/interruptible_input.hpp"
#include "sys/windows/console_events.hpp"
#include "transfer_commands_fixture.hpp"

namespace talverk::cli {
namespace {

using namespace std::chrono_literals;
using ::testing::EndsWith;

TEST(ConsoleEventsTest, EachEventIsHeldAsItsSignal) {
    struct Row {
        DWORD event;
        int signal;
    };
    const Row rows[] = {{CTRL_C_EVENT, SIGINT},
                        {CTRL_BREAK_EVENT, SIGBREAK},
                        {CTRL_CLOSE_EVENT, SIGTERM},
                        {CTRL_LOGOFF_EVENT, SIGTERM},
                        {CTRL_SHUTDOWN_EVENT, SIGTERM}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Clears a notice left by an earlier row or test; otherwise the wait below could return
        // before this row's event was handled.
        ResetEvent(sys::ConsoleEventNotice());
        // Neither TRUE nor FALSE, so a handler that never ran cannot pass for one that answered.
        int handled = -1;
        // Declared outside the block because it is joined only after held is gone: a handler that
        // waits for that moment could never be joined inside.
        std::thread system;
        {
            const HeldSignals held;
            // The system runs the handler on a thread of its own.
            system = std::thread([&] { handled = sys::HandleConsoleEvent(row.event); });
            WaitForSingleObject(sys::ConsoleEventNotice(), INFINITE);
            EXPECT_EQ(held.caught(), row.signal);
        }
        system.join();
        EXPECT_EQ(handled, TRUE);
    }
}

TEST(ConsoleEventsTest, WithNothingHeldTheSystemHandlesTheEvent) {
    // FALSE tells Windows that the event was not handled here, so the system goes on to its next
    // handler.
    EXPECT_EQ(sys::HandleConsoleEvent(CTRL_C_EVENT), FALSE);
    EXPECT_EQ(sys::HandleConsoleEvent(CTRL_CLOSE_EVENT), FALSE) << "and does not wait";
}

// Should the signal come while the input waits, or just before, the input ends all the same.
TEST(ConsoleEventsTest, CtrlCEndsAWaitForInput) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    // The descriptor takes over readEnd, which is why _close(fd) ends it below and only writeEnd
    // gets a CloseHandle.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(readEnd), 0);
    const HeldSignals held;
    {
        sys::InterruptibleInput input(fd, [&] { return held.caught() != 0; });
        std::istream in(&input);
        SignalSender signals;
        std::thread typist([&] { signals.send(SIGINT); });

        std::string line;
        // Nothing is written and the write end stays open, so neither a line nor an end of file
        // can end this wait; only the signal can.
        EXPECT_FALSE(std::getline(in, line));
        typist.join();
    }
    EXPECT_EQ(held.caught(), SIGINT);
    CloseHandle(writeEnd);
    _close(fd);
}

// The system ends the process once the handler of a close event returns: not before the keyboard
// is back.
TEST_F(TransferCommandsTest, ClosingTheConsoleEndsTheProgramOnceTheKeyboardIsBack) {
    // A sender of its own, so that returned() speaks of this one signal.
    SignalSender closer;
    pump_.postAt(1000ms, [&] { closer.send(SIGTERM); });
    // Five virtual seconds after the signal, its handler must still be waiting.
    pump_.postAt(6000ms, [&] { EXPECT_EQ(closer.returned(), 0) << "the transfer still runs"; });

    const CliRun run = Cli({"read", dir_ / "out.bin", "--simulated-reader"});

    EXPECT_EQ(run.exit, 128 + SIGTERM);
    EXPECT_THAT(run.err, EndsWith("Keyboard Status: Enable\nMouse Status: Enable\n"
                                  "talverk-cli: stopped by signal 15 once the keyboard was handed "
                                  "back; nothing was written to " +
                                  testing::PrintToString(dir_ / "out.bin") + "\n"));
}

}  // namespace
}  // namespace talverk::cli
