#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/setup_window.hpp"
#include "emulator/fault_injecting_port_driver.hpp"
#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/default_image.hpp"
#include "reader/reader_messages.hpp"
#include "support/transfer_endings.hpp"
#include "window_harness.hpp"

namespace talverk::editor {
namespace {

using emulator::PortFault;
using fakes::EepromOf;

// The seeds go in blocks, each its own test case, so that the cores share them.
constexpr std::uint32_t kBlocks = 10;
constexpr std::uint32_t kSeedsPerBlock = 100;

constexpr std::uint32_t FirstSeed(std::uint32_t block) {
    return block * kSeedsPerBlock + 1;
}

// Each kind of fault is off or strikes at one of a few rates, all picked by the seed.
emulator::PortFaultRates RatesFor(std::uint32_t seed) {
    std::minstd_rand pick(seed);  // not the driver's own engine: the two streams stay apart
    constexpr std::array<double, 5> kLevels{0.0, 0.0, 0.001, 0.01, 0.05};
    emulator::PortFaultRates rates;
    for (double& chance : rates.chance) {
        chance = kLevels[std::uniform_int_distribution<std::size_t>(0, kLevels.size() - 1)(pick)];
    }
    return rates;
}

// The window over a simulated reader whose controller misbehaves as the seed says.
struct FaultySession {
    explicit FaultySession(std::uint32_t seed)
        : controller(EepromOf(image::FactoryImage())), driver(controller, seed, RatesFor(seed)) {
        window.StartUp();
    }

    events::VirtualClockPump pump;
    emulator::SimulatedController controller;
    emulator::FaultInjectingPortDriver driver;
    fakes::ScriptedFileChooser files;
    fakes::RecordingMessageBox messages;
    SetupWindow window{driver, pump, files, messages};
    form::MainForm& form = window.form();
};

std::vector<form::CommandButton*> Buttons(form::MainForm& form) {
    return {&form.OpenFileCmdBtn,   &form.SaveFileCmdBtn,    &form.ResetDefaultCmd,
            &form.ReadEEPROMCmdBtn, &form.WriteEEPROMCmdBtn, &form.CloseCmdBtn};
}

// Clicks `button` and checks the window, the Status panel and the controller once it is over.
void RunTransfer(FaultySession& s, form::CommandButton& button, std::string_view succeeded) {
    const std::size_t faultsBefore = s.driver.injected().size();
    button.click();

    for (form::CommandButton* each : Buttons(s.form)) {
        EXPECT_TRUE(each->enabled()) << each->row().name;
    }
    const std::string& status = s.form.StatusBar.status();
    EXPECT_TRUE(testing_support::IsFinalStatus(status)) << status;
    EXPECT_FALSE(s.controller.exclusive());

    const auto struck = [&s, faultsBefore](PortFault kind) {
        const auto& injected = s.driver.injected();
        return std::any_of(
            injected.begin() + static_cast<std::ptrdiff_t>(faultsBefore), injected.end(),
            [kind](const emulator::InjectedFault& fault) { return fault.kind == kind; });
    };
    // Flipped bits can forge any answer, an acknowledgement too.
    if (status == succeeded && !struck(PortFault::kFlipBits)) {
        EXPECT_EQ(EepromOf(s.window.image()), s.controller.reader().eeprom()) << "success as said";
    }
    const bool driverWorks = !struck(PortFault::kFailRead) && !struck(PortFault::kFailWrite);
    if (driverWorks) {
        EXPECT_TRUE(testing_support::EndsWithHandBack(s.controller.writtenBytes()));
        EXPECT_EQ(s.controller.commandByte(), 0x67);
        EXPECT_TRUE(s.controller.mousePortEnabled());
    }
}

class TransferSoakTest : public testing::TestWithParam<std::uint32_t> {};

// Read and then Write under seeded faults: whatever goes wrong, the window is usable again, says
// what happened and the PC has its keyboard and mouse back. A failure names its seed.
TEST_P(TransferSoakTest, EveryFaultyTransferEndsCleanly) {
    const std::uint32_t first = FirstSeed(GetParam());
    for (std::uint32_t seed = first; seed < first + kSeedsPerBlock && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FaultySession s(seed);
        RunTransfer(s, s.form.ReadEEPROMCmdBtn, reader::kReadEepromOk);
        RunTransfer(s, s.form.WriteEEPROMCmdBtn, reader::kWriteEepromOk);
    }
}

INSTANTIATE_TEST_SUITE_P(, TransferSoakTest, testing::Range<std::uint32_t>(0, kBlocks),
                         [](const testing::TestParamInfo<std::uint32_t>& block) {
                             const std::uint32_t first = FirstSeed(block.param);
                             return "Seeds" + std::to_string(first) + "To" +
                                    std::to_string(first + kSeedsPerBlock - 1);
                         });

}  // namespace
}  // namespace talverk::editor
