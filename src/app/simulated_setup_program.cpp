#include "app/simulated_setup_program.hpp"

#include <algorithm>

#include "image/default_image.hpp"
#include "link/simulated_controller.hpp"

namespace talverk::app {
namespace {

// Its own lock: the simulated window keeps no one from the real controller.
constexpr const char* kSimulatedLockPath = "/run/lock/talverk-setup-sim.lock";

std::unique_ptr<link::PortDriver> SimulatedReaderWithFactorySettings() {
    const image::ConfigImage factory = image::FactoryImage();
    link::SimulatedReader::Eeprom eeprom{};
    std::copy_n(factory.begin(), eeprom.size(), eeprom.begin());
    auto controller = std::make_unique<link::SimulatedController>(eeprom);
    // Its transcript would grow for as long as the window runs.
    controller->setRecording(false);
    return controller;
}

}  // namespace

SetupProgram SimulatedSetupProgram() {
    return {.name = "talverk-setup-sim",
            .lockPath = kSimulatedLockPath,
            .heldElsewhere = "another user's talverk-setup-sim is running on this machine",
            .captionSuffix = QStringLiteral(" - simulated reader"),
            .makeDriver = SimulatedReaderWithFactorySettings};
}

}  // namespace talverk::app
