/*
 * Runs the controller commands against a scripted port driver and a simulated clock, and checks
 * what goes out on ports 0x60 and 0x64, what the panels are told and how much time passes. A test
 * scripts answers and refusals, keyed by port and byte, then calls a command on the harness and
 * reads back the driver's record. Commands give up after three refused attempts, whereas a missing
 * reply is waited for but brings no retry. The last fixture checks the combined take-over and
 * restore, with their pauses and the way back after a failure.
 */
#include "link/controller_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link/link_harness.hpp"
#include "support/named_rows.hpp"

namespace talverk::link {
namespace {

using namespace std::chrono_literals;
using fakes::LinkHarness;
using fakes::ScriptedPortDriver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing_support::PrintTo;

using Refusals = std::vector<std::pair<ScriptedPortDriver::Access, int>>;
using Answers = std::vector<std::pair<ScriptedPortDriver::Access, std::vector<std::uint8_t>>>;

// An answer is given again for each later write of the same byte: RefusedLightsStartOver scripts
// 0xFA, 0xAA once and both resets get it. A refusal is used up by its count, so a byte refused
// once goes through the next time.
void Script(ScriptedPortDriver& driver, const Answers& answers, const Refusals& refusals) {
    for (const auto& [write, bytes] : answers) {
        driver.answers[write] = bytes;
    }
    for (const auto& [write, times] : refusals) {
        driver.refuse(write, times);
    }
}

struct KeyboardSwitch {
    std::string name;
    StepResult (ControllerCommands::*run)();
    std::uint8_t command;
    // The reply that counts as success differs by command: 0xFE for 0xC7, but 0xFA for 0xC8.
    std::uint8_t reply;
    std::string write;
    std::string switched;
    // What the panel is told when the command fails: the state the keyboard is still in, so a
    // failed Disable shows Enable.
    std::string unchanged;
};

class KeyboardSwitchTest : public ::testing::TestWithParam<KeyboardSwitch> {
  protected:
    bool Run() { return (link.commands.*GetParam().run)().done; }

    LinkHarness link;
};

TEST_P(KeyboardSwitchTest, AnswerSwitchesAfterOneAttempt) {
    const KeyboardSwitch& s = GetParam();
    link.driver.answers[{0x60, s.command}] = {s.reply};

    EXPECT_TRUE(Run());
    EXPECT_THAT(link.panels.keyboard, ElementsAre(s.switched));
    EXPECT_THAT(link.driver.writes(), ElementsAre(s.write));
}

TEST_P(KeyboardSwitchTest, NoAnswerFailsAfterTheReplyTimeOutWithoutRetry) {
    const KeyboardSwitch& s = GetParam();

    EXPECT_FALSE(Run());
    EXPECT_THAT(link.panels.keyboard, ElementsAre(s.unchanged));
    EXPECT_THAT(link.driver.writes(), ElementsAre(s.write));
    // One poll pass for the write, then the whole reply wait.
    EXPECT_EQ(link.pump.now(), 5ms + 2000ms);
    // The wait ended by timing out, yet the flag is down again, so it cannot be taken for the
    // time-out of a later wait.
    EXPECT_FALSE(link.timers.ReplyTimedOut());
}

TEST_P(KeyboardSwitchTest, ThreeRefusedWritesFail) {
    const KeyboardSwitch& s = GetParam();
    link.driver.refuse({0x60, s.command}, 3);

    EXPECT_FALSE(Run());
    // Each refused attempt reports on its own, both to the keyboard panel and to the status line.
    EXPECT_THAT(link.panels.keyboard, ElementsAre(s.unchanged, s.unchanged, s.unchanged));
    EXPECT_THAT(link.panels.status,
                ElementsAre("Program error.", "Program error.", "Program error."));
    EXPECT_EQ(link.driver.writes().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, KeyboardSwitchTest,
    ::testing::Values(KeyboardSwitch{"Disable", &ControllerCommands::DisableKeyboard, 0xC7, 0xFE,
                                     "W60 C7", "Disable", "Enable"},
                      KeyboardSwitch{"Enable", &ControllerCommands::EnableKeyboard, 0xC8, 0xFA,
                                     "W60 C8", "Enable", "Disable"}),
    [](const auto& info) { return info.param.name; });

struct MouseSwitch {
    std::string name;
    StepResult (ControllerCommands::*run)();
    std::uint8_t command;
    std::string switched;
};

class MouseSwitchTest : public ::testing::TestWithParam<MouseSwitch> {};

TEST_P(MouseSwitchTest, RetriesOnlyAfterFailedWrites) {
    const MouseSwitch& s = GetParam();
    struct Row {
        int refusals;
        bool result;
        std::size_t attempts;
    };
    // Three attempts are the limit: two refusals leave the third to get through, and with three
    // the command fails although a fourth write would have been accepted.
    for (const Row row : {Row{0, true, 1}, Row{2, true, 3}, Row{3, false, 3}}) {
        SCOPED_TRACE("refusals " + std::to_string(row.refusals));
        LinkHarness link;
        link.driver.refuse({0x64, s.command}, row.refusals);

        const StepResult step = (link.commands.*s.run)();
        EXPECT_EQ(step.done, row.result);
        EXPECT_EQ(step.driverFailed, row.refusals > 0) << "a retry that got through still failed";
        EXPECT_EQ(link.driver.writes().size(), row.attempts);
        if (row.result) {
            EXPECT_THAT(link.panels.mouse, ElementsAre(s.switched));
        } else {
            // Unlike the keyboard switches, a failed mouse switch tells its panel nothing.
            EXPECT_THAT(link.panels.mouse, IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MouseSwitchTest,
    ::testing::Values(MouseSwitch{"Disable", &ControllerCommands::DisableMousePort, 0xA7,
                                  "Disable"},
                      MouseSwitch{"Enable", &ControllerCommands::EnableMousePort, 0xA8, "Enable"}),
    [](const auto& info) { return info.param.name; });

struct CommandByteCase {
    std::string name;
    StepResult (ControllerCommands::*run)();
    Answers answers;
    Refusals refusals;
    // Holds reads as well as writes, with "refused" after a write the driver turned down; a read
    // with nothing scripted shows as R60 00.
    std::vector<std::string> trace;
    bool written = true;
};

class CommandByteTest : public ::testing::TestWithParam<CommandByteCase> {};

TEST_P(CommandByteTest, WritesTheSequence) {
    const CommandByteCase& c = GetParam();
    LinkHarness link;
    Script(link.driver, c.answers, c.refusals);

    const StepResult step = (link.commands.*c.run)();
    EXPECT_EQ(step.done, c.written);
    // One refusal is enough to set driverFailed, even where the command still succeeds, as in the
    // row that loses only the 0x20 command.
    EXPECT_EQ(step.driverFailed, !c.refusals.empty());

    // The order is the point: a refusal of 0x60 or of the byte after it restarts the whole
    // sequence, while a refused 0x20 merely skips the read. With 0x24 refused once, the trace is
    // four steps and then the same four again.
    EXPECT_EQ(link.driver.trace, c.trace);
    EXPECT_THAT(link.panels.keyboard, IsEmpty());
    EXPECT_THAT(link.panels.mouse, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandByteTest,
    ::testing::Values(
        // The old command byte is taken straight from the data port before the new one goes in.
        CommandByteCase{"TransferTakesTheOldByteFirst",
                        &ControllerCommands::SetTransferCommandByte,
                        {{{0x64, 0x20}, {0x47}}},
                        {},
                        {"W64 20", "R60 47", "W64 60", "W60 24"}},
        CommandByteCase{"TransferSkipsTheReadAfterARefusedRead",
                        &ControllerCommands::SetTransferCommandByte,
                        {{{0x64, 0x20}, {0x47}}},
                        {{{0x64, 0x20}, 1}},
                        {"W64 20 refused", "W64 60", "W60 24"}},
        CommandByteCase{"TransferStartsOverAfterARefusedByte",
                        &ControllerCommands::SetTransferCommandByte,
                        {{{0x64, 0x20}, {0x47}}},
                        {{{0x60, 0x24}, 1}},
                        {"W64 20", "R60 47", "W64 60", "W60 24 refused", "W64 20", "R60 47",
                         "W64 60", "W60 24"}},
        CommandByteCase{"TransferGivesUpAfterThreeAttempts",
                        &ControllerCommands::SetTransferCommandByte,
                        {},
                        {{{0x64, 0x60}, 3}},
                        {"W64 20", "R60 00", "W64 60 refused", "W64 20", "R60 00", "W64 60 refused",
                         "W64 20", "R60 00", "W64 60 refused"},
                        false},
        CommandByteCase{"RestoreWritesTheFixedByte",
                        &ControllerCommands::RestoreCommandByte,
                        {},
                        {},
                        {"W64 60", "W60 67"}},
        CommandByteCase{
            "RestoreGivesUpAfterThreeAttempts",
            &ControllerCommands::RestoreCommandByte,
            {},
            {{{0x60, 0x67}, 3}},
            {"W64 60", "W60 67 refused", "W64 60", "W60 67 refused", "W64 60", "W60 67 refused"},
            false}),
    [](const auto& info) { return info.param.name; });

struct ResetCase {
    std::string name;
    Answers answers;
    Refusals refusals;
    // The keyboard passed its self-test and took the lights.
    bool answered;
    // An Enable appears for each self-test passed, so a reset repeated because of the lights shows
    // it twice.
    std::vector<std::string> keyboard;
    std::vector<std::string> writes;
    // Simulated time, in which a write counts as one 5 ms poll pass, refused or not.
    // RefusedLightsStartOver spends 525 ms per attempt plus three 20 ms acknowledgement waits, as
    // the refused byte has none: 1110 ms.
    std::chrono::milliseconds elapsed;
};

class ResetKeyboardTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetKeyboardTest, ResetsAndSetsTheLights) {
    const ResetCase& c = GetParam();
    LinkHarness link;
    Script(link.driver, c.answers, c.refusals);

    const StepResult step = link.commands.ResetKeyboard();
    EXPECT_EQ(step.done, c.answered);
    // The two results are independent: with a silent keyboard the step is not done though the
    // driver never failed, and with the lights refused once it is done though the driver did fail.
    EXPECT_EQ(step.driverFailed, !c.refusals.empty());

    EXPECT_EQ(link.panels.keyboard, c.keyboard);
    EXPECT_EQ(link.driver.writes(), c.writes);
    EXPECT_EQ(link.pump.now(), c.elapsed);
    EXPECT_FALSE(link.timers.ReplyTimedOut());
    EXPECT_THAT(link.driver.data, IsEmpty()) << "a byte left for the operating system's driver";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResetKeyboardTest,
    ::testing::Values(
        // Reset write, 500 ms pause, two reads (the acknowledgement passed over); then each lights
        // byte, its acknowledgement taken and a poll time-out (four passes) waited for more.
        ResetCase{"SelfTestPasses",
                  {{{0x60, 0xFF}, {0xFA, 0xAA}}, {{0x60, 0xED}, {0xFA}}, {{0x60, 0x02}, {0xFA}}},
                  {},
                  true,
                  {"Enable"},
                  {"W60 FF", "W60 ED", "W60 02"},
                  5ms + 500ms + 10ms + 2 * (5ms + 25ms)},
        // The lights are set only after the whole 2000 ms reply wait (which ends with the poll
        // pass it falls in); no acknowledgement comes, each wait for one a poll time-out.
        ResetCase{"NoSelfTestStillSetsTheLights",
                  {{{0x60, 0xFF}, {0xFA}}},
                  {},
                  false,
                  {},
                  {"W60 FF", "W60 ED", "W60 02"},
                  5ms + 500ms + 2005ms + 2 * (5ms + 20ms)},
        ResetCase{"RefusedLightsStartOver",
                  {{{0x60, 0xFF}, {0xFA, 0xAA}}},
                  {{{0x60, 0x02}, 1}},
                  true,
                  {"Enable", "Enable"},
                  {"W60 FF", "W60 ED", "W60 02 refused", "W60 FF", "W60 ED", "W60 02"},
                  2 * (5ms + 500ms + 10ms + 10ms) + 3 * 20ms},
        ResetCase{"RefusedResetGivesUp",
                  {},
                  {{{0x60, 0xFF}, 3}},
                  false,
                  {},
                  {"W60 FF refused", "W60 FF refused", "W60 FF refused"},
                  15ms}),
    [](const auto& info) { return info.param.name; });

class KeyboardAndMouseTest : public ::testing::Test {
  protected:
    LinkHarness link;
};

TEST_F(KeyboardAndMouseTest, DisableTakesBothAndSetsTheTransferByte) {
    link.driver.answers[{0x60, 0xC7}] = {0xFE};

    EXPECT_TRUE(link.commands.DisableKeyboardAndMouse().done);
    EXPECT_THAT(link.driver.writes(),
                ElementsAre("W60 C7", "W64 A7", "W64 20", "W64 60", "W60 24"));
    EXPECT_THAT(link.panels.keyboard, ElementsAre("Disable"));
    EXPECT_THAT(link.panels.mouse, ElementsAre("Disable"));
    // Pauses of 150 ms and 50 ms between the steps.
    EXPECT_EQ(link.pump.now(), 10ms + 150ms + 5ms + 50ms + 15ms);
}

TEST_F(KeyboardAndMouseTest, KeyboardThatDoesNotAnswerIsEnabledAgain) {
    link.driver.answers[{0x60, 0xC8}] = {0xFA};

    EXPECT_FALSE(link.commands.DisableKeyboardAndMouse().done);
    EXPECT_THAT(link.driver.writes(), ElementsAre("W60 C7", "W60 C8"));
    // The first Enable comes from the failed Disable, which reports the unchanged state, the
    // second from the Enable command sent to undo it.
    EXPECT_THAT(link.panels.keyboard, ElementsAre("Enable", "Enable"));
    EXPECT_THAT(link.panels.mouse, IsEmpty());
    // This is 2005 ms for the unanswered command, a 150 ms pause, 10 ms for the answered Enable
    // and the 3000 ms that a failed take-over adds, 5165 ms in all.
    EXPECT_EQ(link.pump.now(), 2005ms + 150ms + 10ms + 3000ms);
}

TEST_F(KeyboardAndMouseTest, MousePortThatCannotBeShutHandsEverythingBack) {
    link.driver.answers[{0x60, 0xC7}] = {0xFE};
    link.driver.answers[{0x60, 0xC8}] = {0xFA};
    link.driver.refuse({0x64, 0xA7}, 3);

    EXPECT_FALSE(link.commands.DisableKeyboardAndMouse().done);
    // The way back sets the command byte first, then enables the keyboard, then the mouse port.
    // The transfer byte 0x24 is not written, since that step comes only after the port is shut.
    EXPECT_THAT(link.driver.writes(),
                ElementsAre("W60 C7", "W64 A7 refused", "W64 A7 refused", "W64 A7 refused",
                            "W64 60", "W60 67", "W60 C8", "W64 A8"));
    EXPECT_THAT(link.panels.keyboard, ElementsAre("Disable", "Enable"));
    EXPECT_THAT(link.panels.mouse, ElementsAre("Enable"));
    EXPECT_EQ(link.pump.now(), 10ms + 150ms + 15ms + 50ms + 10ms + 10ms + 150ms + 5ms + 3000ms);
}

TEST_F(KeyboardAndMouseTest, RestoreGivesTheMousePortBack) {
    EXPECT_TRUE(link.commands.RestoreKeyboardAndMouse().done);
    // Restoring sends no 0xC8, unlike the way back after a failed take-over; the 165 ms are three
    // writes and one 150 ms pause.
    EXPECT_THAT(link.driver.writes(), ElementsAre("W64 60", "W60 67", "W64 A8"));
    EXPECT_THAT(link.panels.mouse, ElementsAre("Enable"));
    EXPECT_EQ(link.pump.now(), 10ms + 150ms + 5ms);
}

TEST_F(KeyboardAndMouseTest, RestoreReportsTheMousePort) {
    link.driver.refuse({0x64, 0xA8}, 3);
    // The command byte went through here, yet one failed part is enough to fail the whole step.
    EXPECT_FALSE(link.commands.RestoreKeyboardAndMouse().done);
    EXPECT_THAT(link.panels.mouse, IsEmpty());
}

TEST_F(KeyboardAndMouseTest, RestoreReportsTheCommandByte) {
    link.driver.refuse({0x60, 0x67}, 3);
    // The result must still be false: the later success of the mouse port must not hide the lost
    // command byte.
    EXPECT_FALSE(link.commands.RestoreKeyboardAndMouse().done);
    EXPECT_THAT(link.panels.mouse, ElementsAre("Enable"))
        << "the mouse port is opened all the same";
}

}  // namespace
}  // namespace talverk::link
