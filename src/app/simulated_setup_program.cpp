/*
 * Describes the simulated variant of the setup program: its texts, its lock and a factory for its
 * driver, all handed to the common start-up code as one SetupProgram value.
 */
#include "app/simulated_setup_program.hpp"

#include "backends/port_backend.hpp"

namespace talverk::app {
namespace {

// Its own lock: the simulated window keeps no one from the real controller.
constexpr const char* kSimulatedLockPath = "/run/lock/talverk-setup-sim.lock";

// Names only the backend and leaves the rest of the choice at its defaults. Just the driver is
// kept of the result.
std::unique_ptr<link::PortDriver> SimulatedReaderWithFactorySettings() {
    return backends::ChooseDriver({.backend = backends::PortBackend::kSimulatedInProcess}).driver;
}

}  // namespace

// `makeDriver` is given as a function, so no simulated reader is built for a start that only
// answers an option or finds the lock held.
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
