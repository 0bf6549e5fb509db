#include "app/simulated_setup_program.hpp"

#include "emulator/simulated_controller.hpp"
#include "image/default_image.hpp"

namespace talverk::app {
namespace {

// Its own lock: the simulated window keeps no one from the real controller.
constexpr const char* kSimulatedLockPath = "/run/lock/talverk-setup-sim.lock";

std::unique_ptr<link::PortDriver> SimulatedReaderWithFactorySettings() {
    auto controller = std::make_unique<emulator::SimulatedController>(image::FactoryImage());
    // Its transcript would grow for as long as the window runs.
    controller->setRecording(false);
    return controller;
}

}  // namespace

SetupProgram SimulatedSetupProgram() {
    return {
        .name = "talverk-setup-sim",
        .summary =
            "The talverk-setup window on a simulated reader, for trying it out and for training; "
            "it touches no hardware.",
        .lockPath = kSimulatedLockPath,
        .heldElsewhere = "another user's talverk-setup-sim is running on this machine",
        .captionSuffix = QStringLiteral(" - simulated reader"),
        .desktopFileName = QStringLiteral("org.talverk.setup.sim"),
        .makeDriver = SimulatedReaderWithFactorySettings};
}

}  // namespace talverk::app
