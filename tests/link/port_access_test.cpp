/*
 * Checks PortAccess over a scripted driver on a virtual clock: polled reads and writes, the text
 * forms of port and value, plain waits and waits for a reply. A test loads the driver's script,
 * makes its call and compares the returned value, the driver's trace, the status texts or the time
 * that passed. Since the clock is virtual, durations can be compared exactly: a poll pass costs 5
 * ms, a status poll gives up at 20 ms and a reply wait runs out at 2000 ms. Handlers posted to the
 * pump run during a wait, which is how bytes arrive late.
 */
#include "link/port_access.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "link/link_harness.hpp"
#include "support/named_rows.hpp"

namespace talverk::link {
namespace {

using namespace std::chrono_literals;
using fakes::LinkHarness;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing_support::PrintTo;

// `statusScript` is used up one byte per status read; after that the status follows `data`, 0x01
// with a byte waiting and 0x00 without. `held` is what the data port shows when nothing waits.
// `status` comes last with a default, so rows for reads that succeed can leave it out.
struct ReadCase {
    std::string name;
    std::vector<std::uint8_t> statusScript;
    std::vector<std::uint8_t> data;
    std::uint8_t held;
    bool failStatusReads;
    bool failDataReads;
    std::uint8_t expected;
    std::chrono::milliseconds elapsed;
    std::vector<std::string> trace;
    std::vector<std::string> messages;
    ReadStatus status = ReadStatus::kRead;
};

class ReadPortTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPortTest, PollsThenReadsTheDataPort) {
    const ReadCase& c = GetParam();
    LinkHarness link;
    link.driver.statusScript.assign(c.statusScript.begin(), c.statusScript.end());
    link.driver.data.assign(c.data.begin(), c.data.end());
    link.driver.held = c.held;
    link.driver.failStatusReads = c.failStatusReads;
    link.driver.failDataReads = c.failDataReads;

    const PortRead read = link.ports.ReadPort("60");
    EXPECT_EQ(read.byte, c.expected);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(link.pump.now(), c.elapsed);
    EXPECT_EQ(link.driver.trace, c.trace);
    EXPECT_EQ(link.panels.status, c.messages);
    // Holds for each row, whether the poll found a byte, ran out or failed.
    EXPECT_FALSE(link.timers.Timer3().isActive());
}

// In the busy row two passes see 0x03 and the third sees 0x01 from the waiting byte, so the poll
// ends after 3 x 5 = 15 ms. A failed status read ends the call after one pass: the data port is
// not touched, as the empty trace shows, and no message appears. A failed data read does show a
// message, and `status` tells the two failures apart, since both return 0x00.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPortTest,
    ::testing::Values(
        ReadCase{"ByteWaitingAfterOnePass", {}, {0x5A}, 0, false, false, 0x5A, 5ms, {"R60 5A"}, {}},
        ReadCase{"BusyTwoPassesThenByte",
                 {0x03, 0x03},
                 {0x5A},
                 0,
                 false,
                 false,
                 0x5A,
                 15ms,
                 {"R60 5A"},
                 {}},
        // The poll time-out ends the wait, not the access: the stale byte is read, silently.
        ReadCase{"NoByteReadsAfterTimeOut", {}, {}, 0x5C, false, false, 0x5C, 20ms, {"R60 5C"}, {}},
        ReadCase{"StatusReadFails",
                 {},
                 {0x5A},
                 0,
                 true,
                 false,
                 0x00,
                 5ms,
                 {},
                 {},
                 ReadStatus::kStatusUnread},
        ReadCase{"DataReadFails",
                 {},
                 {0x5A},
                 0,
                 false,
                 true,
                 0x00,
                 5ms,
                 {"R60 failed"},
                 {"Program error."},
                 ReadStatus::kDriverFailed}),
    [](const auto& info) { return info.param.name; });

// An empty `stuckStatus` lets the status follow `data`. `refusals` is how many times the driver
// turns down the write of C2 to port 60; with 0 it accepts the first.
struct WriteCase {
    std::string name;
    std::optional<std::uint8_t> stuckStatus;
    std::vector<std::uint8_t> data;
    bool failStatusReads;
    int refusals;
    bool expected;
    std::chrono::milliseconds elapsed;
    std::vector<std::string> trace;
    std::vector<std::string> messages;
};

class WritePortTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritePortTest, PollsThenWritesAnyway) {
    const WriteCase& c = GetParam();
    LinkHarness link;
    link.driver.stuckStatus = c.stuckStatus;
    link.driver.data.assign(c.data.begin(), c.data.end());
    link.driver.failStatusReads = c.failStatusReads;
    link.driver.refuse({0x60, 0xC2}, c.refusals);

    EXPECT_EQ(link.ports.WritePort("60", "C2", 1), c.expected);
    EXPECT_EQ(link.pump.now(), c.elapsed);
    EXPECT_EQ(link.driver.trace, c.trace);
    EXPECT_EQ(link.panels.status, c.messages);
    // The flag is down again even in the rows where the poll ran out.
    EXPECT_FALSE(link.timers.PollTimedOut());
}

// A write waits for both low status bits to clear: 0x02 holds it up, and so does the 0x01 of a
// waiting byte. Either way it goes out after 20 ms. Unlike a read, it also goes out when the
// status cannot be read. The refused row shows one attempt in its trace, so PortAccess does not
// retry.
INSTANTIATE_TEST_SUITE_P(
    Cases, WritePortTest,
    ::testing::Values(
        WriteCase{"IdleAfterOnePass", {}, {}, false, 0, true, 5ms, {"W60 C2"}, {}},
        WriteCase{"BusyWritesAfterTimeOut", 0x02, {}, false, 0, true, 20ms, {"W60 C2"}, {}},
        WriteCase{"ByteWaitingDelaysWrite", {}, {0x11}, false, 0, true, 20ms, {"W60 C2"}, {}},
        WriteCase{"StatusReadFailsStillWrites", {}, {}, true, 0, true, 5ms, {"W60 C2"}, {}},
        WriteCase{
            "RefusedWrite", {}, {}, false, 1, false, 5ms, {"W60 C2 refused"}, {"Program error."}}),
    [](const auto& info) { return info.param.name; });

TEST(PortAccessText, PortAndValueAreHexadecimalWithoutPrefix) {
    struct Row {
        const char* port;
        const char* value;
        int width;
        std::vector<std::string> trace;
    };
    const Row rows[] = {
        {"60", "C2", 1, {"W60 C2"}},
        {"64", "01", 1, {"W64 01"}},
        {"60", "ff", 1, {"W60 FF"}},
    };
    // A new harness for each row keeps the trace to that row's single write.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.port) + " " + row.value);
        LinkHarness link;
        EXPECT_TRUE(link.ports.WritePort(row.port, row.value, row.width));
        EXPECT_EQ(link.driver.trace, row.trace);
    }
}

// Text that is not one byte for one port never reaches the driver.
TEST(PortAccessText, MalformedTextIsAProgramError) {
    struct Row {
        const char* port;
        const char* value;
        int width;
    };
    // `100` is 256, one more than a byte holds, and `10000` is 65536, one more than a 16-bit port
    // number holds. The others fail on a wrong digit, empty text, a prefix, a trailing space, a
    // sign, or a width other than 1.
    const Row rows[] = {{"60", "100", 1}, {"60", "G1", 1},  {"60", "", 1},   {"0x60", "C2", 1},
                        {"60", "C2 ", 1}, {"-60", "C2", 1}, {"60", "C2", 2}, {"10000", "C2", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.port) + "|" + row.value + "|" + std::to_string(row.width));
        LinkHarness link;
        EXPECT_FALSE(link.ports.WritePort(row.port, row.value, row.width));
        EXPECT_THAT(link.panels.status, ElementsAre("Program error."));
        EXPECT_THAT(link.driver.trace, IsEmpty());
    }
    LinkHarness link;
    link.driver.data = {0x5A};
    // The port ends in the letter O, not a zero. The waiting 0x5A must not come back, and the
    // result is reported as a driver failure although the driver was not called.
    const PortRead read = link.ports.ReadPort("6O");
    EXPECT_EQ(read.byte, 0);
    EXPECT_EQ(read.status, ReadStatus::kDriverFailed);
    EXPECT_THAT(link.panels.status, ElementsAre("Program error."));
    EXPECT_THAT(link.driver.trace, IsEmpty());
}

// The read stops silently at its status read, while the write goes on past that failure and
// reports its own. Checking for no message in between shows that the one message comes from the
// write.
TEST(PortAccess, DriverNotOpened) {
    LinkHarness link;
    link.driver.opened = false;
    link.driver.data = {0x5A};

    EXPECT_EQ(link.ports.ReadPort("60").byte, 0);
    EXPECT_THAT(link.panels.status, IsEmpty());
    EXPECT_FALSE(link.ports.WritePort("60", "C2", 1));
    EXPECT_THAT(link.panels.status, ElementsAre("Program error."));
}

// The first call opens the driver and the second finds it open; neither shows a text.
TEST(PortAccess, OpenPortDriverReportsOnlyFailure) {
    LinkHarness link;
    link.driver.opened = false;
    EXPECT_TRUE(link.ports.OpenPortDriver());
    EXPECT_TRUE(link.ports.OpenPortDriver());
    EXPECT_THAT(link.panels.status, IsEmpty());

    LinkHarness broken;
    broken.driver.opened = false;
    broken.driver.opens = false;
    EXPECT_FALSE(broken.ports.OpenPortDriver());
    EXPECT_THAT(broken.panels.status, ElementsAre("Program error."));
}

TEST(PortAccess, WaitMsLastsItsIntervalAndLetsHandlersRun) {
    LinkHarness link;
    // No handler can run at -1 ms, so this value would remain if the wait did not run handlers.
    std::chrono::milliseconds clickedAt{-1};
    link.pump.postAt(100ms, [&] { clickedAt = link.pump.now(); });

    link.ports.WaitMs(150ms);

    EXPECT_EQ(link.pump.now(), 150ms);
    EXPECT_EQ(clickedAt, 100ms);
    EXPECT_FALSE(link.timers.DelayElapsed());
}

TEST(PortAccess, ReadPortDirectSkipsThePoll) {
    LinkHarness link;
    // A status stuck at 0x02 would cost a polled read its full 20 ms; the direct read must take no
    // time at all.
    link.driver.stuckStatus = 0x02;
    link.driver.data = {0x47};

    EXPECT_EQ(link.ports.ReadPortDirect(kDataPort), 0x47);
    EXPECT_EQ(link.pump.now(), 0ms);
    EXPECT_THAT(link.panels.status, IsEmpty());
}

// `expected` is the byte in the reply even when the wait times out: the last one read, or 0 if
// none was.
struct ReplyCase {
    std::string name;
    std::vector<std::uint8_t> data;
    std::uint8_t held;
    bool failStatusReads;
    std::uint8_t expected;
    bool timedOut;
    std::chrono::milliseconds elapsed;
};

class WaitForReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(WaitForReplyTest, ReadsUntilTheByteOrTheTimeOut) {
    const ReplyCase& c = GetParam();
    LinkHarness link;
    link.driver.data.assign(c.data.begin(), c.data.end());
    link.driver.held = c.held;
    link.driver.failStatusReads = c.failStatusReads;

    const Reply reply = link.ports.WaitForReply({0xAA});
    EXPECT_EQ(reply.byte, c.expected);
    EXPECT_EQ(reply.timedOut, c.timedOut);
    // The flag is down again by the time the call returns, so a caller learns of a time-out from
    // `reply.timedOut`.
    EXPECT_FALSE(link.timers.ReplyTimedOut());
    EXPECT_EQ(link.pump.now(), c.elapsed);
    EXPECT_FALSE(link.timers.Timer2().isActive());
}

// Three bytes at one 5 ms pass each make 15 ms. With no answer, 0xFA is read at 5 ms and each
// later poll lasts its full 20 ms, so the last one starts at 1985 ms and ends at 2005 ms, past the
// time-out at 2000 ms. With a dead controller each poll ends after one 5 ms pass, so the wait
// stops at exactly 2000 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForReplyTest,
    ::testing::Values(
        ReplyCase{"ExpectedByte", {0xAA}, 0, false, 0xAA, false, 5ms},
        ReplyCase{"PassesOverEarlierBytes", {0xFA, 0x12, 0xAA}, 0, false, 0xAA, false, 15ms},
        // The time-out falls inside a 20 ms poll, which ends first.
        ReplyCase{"NoAnswerReturnsTheLastByte", {0xFA}, 0, false, 0xFA, true, 2005ms},
        ReplyCase{"DeadController", {0xAA}, 0, true, 0x00, true, 2000ms}),
    [](const auto& info) { return info.param.name; });

// Each failed read says so, and the wait goes on to its time-out; the reply tells both.
TEST(PortAccess, WaitForReplyTellsADriverFailure) {
    LinkHarness link;
    link.driver.data = {0xAA};
    // A failing read leaves 0xAA in the queue, so each poll finds it waiting and each read fails
    // again until the time-out.
    link.driver.failDataReads = true;

    const Reply reply = link.ports.WaitForReply({0xAA});

    EXPECT_EQ(reply.byte, 0x00);
    EXPECT_TRUE(reply.timedOut);
    EXPECT_TRUE(reply.driverFailed);
    EXPECT_FALSE(link.panels.status.empty());
    EXPECT_THAT(link.panels.status, ::testing::Each(std::string("Program error.")));
}

// Arrival decides, not the order of the set: 0x12 is passed over, 0x15 ends the wait, and 0x06
// stays unread although it is listed first.
TEST(PortAccess, WaitForReplyAcceptsAnyByteOfTheSet) {
    LinkHarness link;
    link.driver.data = {0x12, 0x15, 0x06};
    const Reply reply = link.ports.WaitForReply({0x06, 0x15});
    EXPECT_EQ(reply.byte, 0x15);
    EXPECT_FALSE(reply.timedOut);
}

TEST(PortAccess, WaitForReplyTakesALateAnswer) {
    LinkHarness link;
    link.pump.postAt(700ms, [&] { link.driver.data.push_back(0xAA); });
    const Reply reply = link.ports.WaitForReply({0xAA});
    EXPECT_EQ(reply.byte, 0xAA);
    EXPECT_FALSE(reply.timedOut);
    // The bounds leave room for the poll under way when the byte arrives, yet prove that the wait
    // ended before its time-out.
    EXPECT_GE(link.pump.now(), 700ms);
    EXPECT_LT(link.pump.now(), 2000ms);
}

// Every wait clears its flag before it starts its timer, so a flag left set never ends it early.
// Each test leaves its timer's flag set by letting the timer run out first.
TEST(StaleFlag, DoesNotShortenWaitMs) {
    LinkHarness link;
    link.timers.StartDelay(1ms);
    link.pump.waitForEvents();
    ASSERT_TRUE(link.timers.DelayElapsed());
    // Running the timer out has already moved the clock, so the wait is measured from here and not
    // from zero.
    const auto start = link.pump.now();
    link.ports.WaitMs(100ms);
    EXPECT_EQ(link.pump.now() - start, 100ms);
}

TEST(StaleFlag, DoesNotShortenTheStatusPoll) {
    LinkHarness link;
    link.timers.StartPollTimer();
    link.pump.waitForEvents();
    ASSERT_TRUE(link.timers.PollTimedOut());
    // The byte comes after two full passes. A poll cut short by the old flag would read the empty
    // port and return 0 instead of 0x77.
    link.pump.postAfter(12ms, [&] { link.driver.data.push_back(0x77); });
    EXPECT_EQ(link.ports.ReadPort("60").byte, 0x77);
}

TEST(StaleFlag, DoesNotShortenTheReplyWait) {
    LinkHarness link;
    link.timers.StartReplyTimer();
    link.pump.waitForEvents();
    ASSERT_TRUE(link.timers.ReplyTimedOut());
    // The delay counts from now, after the first reply timer ran out. A wait ended by the old flag
    // would return before the byte arrived.
    link.pump.postAfter(700ms, [&] { link.driver.data.push_back(0xAA); });
    const Reply reply = link.ports.WaitForReply({0xAA});
    EXPECT_EQ(reply.byte, 0xAA);
    EXPECT_FALSE(reply.timedOut);
}

}  // namespace
}  // namespace talverk::link
