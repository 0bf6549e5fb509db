#include <algorithm>

#include "app/setup_program.hpp"
#include "image/default_image.hpp"
#include "link/simulated_controller.hpp"

namespace {

// Its own lock: the simulated window keeps no one from the real controller.
constexpr const char* kSimulatedLockPath = "/run/lock/talverk-setup-sim.lock";

std::unique_ptr<talverk::link::PortDriver> SimulatedReaderWithFactorySettings() {
    using namespace talverk;
    const image::ConfigImage factory = image::FactoryImage();
    link::SimulatedReader::Eeprom eeprom{};
    std::copy_n(factory.begin(), eeprom.size(), eeprom.begin());
    auto controller = std::make_unique<link::SimulatedController>(eeprom);
    // Its transcript would grow for as long as the window runs.
    controller->setRecording(false);
    return controller;
}

}  // namespace

int main(int argc, char** argv) {
    return talverk::app::RunSetupProgram(argc, argv,
                                         {.lockPath = kSimulatedLockPath,
                                          .captionSuffix = QStringLiteral(" - simulated reader"),
                                          .makeDriver = SimulatedReaderWithFactorySettings});
}
