#pragma once

#include <memory>

#include "emulator/simulated_faults.hpp"
#include "emulator/simulated_reader.hpp"
#include "image/default_image.hpp"
#include "link/port_driver.hpp"
#include "ports/helper_launch.hpp"

namespace talverk::backends {

// Where a front end's port accesses go.
enum class PortBackend {
    // This PC's keyboard controller: through the helper the launch names on Linux (tests name
    // talverk-portd-sim), the Talverk port driver on Windows.
    kController,
    // talverk-portd-sim: the emulator behind the helper's line protocol, in a process of its own.
    // Linux only, as the helper is.
    kSimulatedHelper,
    // The emulator in this process.
    kSimulatedInProcess,
};

// What a front end asks for.
struct BackendChoice {
    PortBackend backend = PortBackend::kController;
    // How the helper is started; kSimulatedHelper starts the simulated one whatever
    // `launch.simulated` says.
    ports::HelperLaunch launch{};
    // What the reader in this process holds and how it misbehaves.
    emulator::SimulatedReader::Eeprom eeprom = emulator::EepromOf(image::FactoryImage());
    emulator::SimulatedFaults faults{};
};

// A driver, not yet opened.
struct ChosenDriver {
    std::unique_ptr<link::PortDriver> driver;
    // The reader behind the driver when it runs in this process; null otherwise. Lives as long as
    // the driver.
    emulator::SimulatedReader* simulatedReader = nullptr;
};

// The one place a front end's port driver is made.
ChosenDriver ChooseDriver(BackendChoice choice);

}  // namespace talverk::backends
