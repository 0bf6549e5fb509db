/*
 * Turns a backend choice into a port driver: one made by ControllerPortDriver from the launch
 * settings, or a simulated controller inside this process.
 */
#include "backends/port_backend.hpp"

#include <utility>

#include "emulator/simulated_controller.hpp"
#include "ports/controller_port_driver.hpp"

namespace talverk::backends {

ChosenDriver ChooseDriver(BackendChoice choice) {
    switch (choice.backend) {
        case PortBackend::kController:
            return {ports::ControllerPortDriver(choice.launch)};
        case PortBackend::kSimulatedHelper:
            // `choice` is this function's own copy, so the caller's launch settings stay as they
            // were.
            choice.launch.simulated = true;
            return {ports::ControllerPortDriver(choice.launch)};
        case PortBackend::kSimulatedInProcess:
            break;
    }
    auto controller = std::make_unique<emulator::SimulatedController>(choice.eeprom);
    // Its transcript would grow for as long as the program runs.
    controller->setRecording(false);
    controller->setFaults(std::move(choice.faults));
    // Taken before the move empties `controller`. The move hands over ownership but leaves the
    // object in place, so the pointer holds as long as the returned driver lives.
    emulator::SimulatedReader* reader = &controller->reader();
    return {std::move(controller), reader};
}

}  // namespace talverk::backends
