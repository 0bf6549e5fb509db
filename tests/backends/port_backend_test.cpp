/*
 * Runs EEPROM transfers through the driver that ChooseDriver returns and compares the result with
 * the image the reader behind it should hold. One table covers reads from each backend: the
 * simulated reader in this process and, outside Windows, the helper program. Two further tests use
 * the in-process reader directly, one to see what a write left in it and one to see an injected
 * fault reach the driver.
 */
#include "backends/port_backend.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/virtual_clock_pump.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "link/recording_status_panels.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_window.hpp"
#include "support/named_rows.hpp"

namespace talverk::backends {
namespace {

using testing_support::PrintTo;

image::ConfigImage EditedImage() {
    image::ConfigImage edited = image::FactoryImage();
    // One flipped bit sets this image apart from the factory settings, so a test can tell which of
    // the two a reader holds. The checksum is computed after the edit, as it has to fit the
    // changed bytes.
    edited[2] ^= 0x08;
    image::ComputeChecksum(edited);
    return edited;
}

// A front end over the chosen driver, on the virtual clock.
struct FrontEnd {
    explicit FrontEnd(BackendChoice choice) : chosen(ChooseDriver(std::move(choice))) {}

    // Members are built in this order and destroyed in reverse. The stack is given the driver,
    // pump and panels, and the transfer the stack, image and window, so each has to be declared
    // before what uses it.
    events::VirtualClockPump pump;
    link::fakes::RecordingStatusPanels panels;
    ChosenDriver chosen;
    reader::TransferStack stack{*chosen.driver, pump, panels};
    image::ConfigImage image{};
    reader::NoControls window;
    reader::EepromTransfer transfer{stack, image, window};
};

struct BackendRow {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    BackendChoice choice;
    // What a Read brings.
    image::ConfigImage reads;
    // Whether ChooseDriver also hands out the simulated reader itself; for a helper in another
    // process that pointer is null.
    bool readerInProcess;
};

class BackendReadTest : public ::testing::TestWithParam<BackendRow> {};

TEST_P(BackendReadTest, ReadsTheReaderBehindIt) {
    const BackendRow& row = GetParam();
    FrontEnd f(row.choice);
    ASSERT_TRUE(f.stack.ports().OpenPortDriver()) << f.chosen.driver->failureMessage();

    EXPECT_TRUE(f.transfer.ReadFromEeprom().succeeded);

    EXPECT_EQ(f.image, row.reads);
    EXPECT_EQ(f.chosen.simulatedReader != nullptr, row.readerInProcess);
    f.chosen.driver->close();
}

std::vector<BackendRow> BackendRows() {
    std::vector<BackendRow> rows = {
        {"InProcessHoldsTheGivenEeprom",
         {.backend = PortBackend::kSimulatedInProcess, .eeprom = emulator::EepromOf(EditedImage())},
         EditedImage(),
         true},
        {"InProcessStartsWithTheFactorySettings",
         {.backend = PortBackend::kSimulatedInProcess},
         image::FactoryImage(),
         true},
    };
#ifndef _WIN32
    // The simulated helper holds the factory settings; it is the simulated one whatever the launch
    // says.
    rows.push_back({"SimulatedHelper",
                    {.backend = PortBackend::kSimulatedHelper,
                     .launch = {.helper = TALVERK_PORTD_SIM_PATH, .simulated = false}},
                    image::FactoryImage(),
                    false});
    // Tests reach the controller's path through the simulated helper.
    rows.push_back({"ControllerThroughTheHelperItIsGiven",
                    {.backend = PortBackend::kController,
                     .launch = {.helper = TALVERK_PORTD_SIM_PATH, .simulated = true}},
                    image::FactoryImage(),
                    false});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendReadTest, ::testing::ValuesIn(BackendRows()),
                         [](const auto& info) { return info.param.name; });

// The command line keeps what the reader in this process holds after a write, and tries faults on
// it.
TEST(PortBackendTest, InProcessReaderIsTheOneTheDriverWrites) {
    FrontEnd f({.backend = PortBackend::kSimulatedInProcess});
    ASSERT_TRUE(f.stack.ports().OpenPortDriver());
    // The transfer was built on this image: a read fills it and a write sends it.
    f.image = EditedImage();

    EXPECT_TRUE(f.transfer.WriteToEeprom().succeeded);

    EXPECT_EQ(f.chosen.simulatedReader->eeprom(), emulator::EepromOf(EditedImage()));
}

TEST(PortBackendTest, InProcessReaderHasTheGivenFaults) {
    FrontEnd f({.backend = PortBackend::kSimulatedInProcess, .faults = {.openFails = true}});

    // The driver is opened directly here, without the stack, so its own return value and message
    // are what is checked.
    EXPECT_FALSE(f.chosen.driver->open());
    EXPECT_FALSE(f.chosen.driver->failureMessage().empty());
}

}  // namespace
}  // namespace talverk::backends
