/*
 * Checks that RestorePcKeyboard resets the keyboard while it holds the controller, and writes
 * nothing when the driver cannot be opened or the controller cannot be taken. Each test runs it
 * once over a simulated controller on a virtual clock, then reads the controller's transcript and
 * the texts the panels were given.
 */
#include "link/pc_keyboard_restore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "emulator/simulated_controller.hpp"
#include "emulator/simulated_frames.hpp"
#include "events/link_timers.hpp"
#include "events/virtual_clock_pump.hpp"
#include "link/recording_status_panels.hpp"
#include "support/named_rows.hpp"

namespace talverk::link {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing_support::PrintTo;

// Member order matters: `timers` is built on `pump`, and `ports` on everything above it, so
// `ports` comes last and is destroyed first.
struct Shutdown {
    explicit Shutdown(emulator::SimulatedFaults faults = {}) {
        controller.setFaults(std::move(faults));
    }

    events::VirtualClockPump pump;
    events::LinkTimers timers{pump};
    emulator::SimulatedController controller{emulator::Descending()};
    fakes::RecordingStatusPanels panels;
    PortAccess ports{controller, pump, timers, panels};
};

TEST(PcKeyboardRestoreTest, ResetsTheKeyboardWithTheControllerTaken) {
    Shutdown s;

    EXPECT_TRUE(RestorePcKeyboard(s.ports));

    EXPECT_THAT(s.controller.writtenBytes(),
                ElementsAre(emulator::PortByte{0x60, 0xFF}, emulator::PortByte{0x60, 0xED},
                            emulator::PortByte{0x60, 0x02}));
    // Taking the controller is the second driver call and giving it back the last, so the reset
    // and the lights command with its mask are written in between.
    EXPECT_EQ(s.controller.transcript()[1].op, emulator::DriverOp::kBeginExclusive);
    EXPECT_EQ(s.controller.transcript().back().op, emulator::DriverOp::kEndExclusive);
    EXPECT_THAT(s.panels.keyboard, ElementsAre("Enable")) << "the self-test byte reached us";
    EXPECT_THAT(s.controller.operatingSystemBytes(), IsEmpty());
    EXPECT_THAT(s.panels.status, IsEmpty());
}

// `name` becomes part of the test's name, where GoogleTest accepts no spaces or punctuation.
struct RefusalRow {
    std::string name;
    emulator::SimulatedFaults faults;
};

class PcKeyboardRestoreRefusalTest : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(PcKeyboardRestoreRefusalTest, SendsNothing) {
    Shutdown s(GetParam().faults);

    EXPECT_FALSE(RestorePcKeyboard(s.ports));

    EXPECT_THAT(s.controller.writtenBytes(), IsEmpty());
    EXPECT_THAT(s.panels.status, ElementsAre("Program error."));
    // A refused take must not leave the controller marked as held.
    EXPECT_FALSE(s.controller.exclusive());
}

INSTANTIATE_TEST_SUITE_P(Refusals, PcKeyboardRestoreRefusalTest,
                         ::testing::Values(RefusalRow{"DriverCannotBeOpened", {.openFails = true}},
                                           RefusalRow{"ControllerCannotBeTaken",
                                                      {.exclusiveRefused = true}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talverk::link
