#include "app/hardware_setup_program.hpp"

#include <iostream>
#include <string>

#include "backends/port_backend.hpp"
#include "link/controller_lock.hpp"

namespace talverk::app {
namespace {

// At once, for whoever has another keyboard at hand; the window's box follows once the transfer
// has ended, with what is known of the reader.
void TellKeyboardLost(const std::string& text) {
    std::cerr << "talverk-setup: " << text << '\n';
}

}  // namespace

SetupProgram HardwareSetupProgram() {
    return {
        .name = "talverk-setup",
        .summary =
            "Edits the settings of a Talverk card reader and writes them to it through this PC's "
            "keyboard controller.",
        .lockPath = link::kControllerLockPath,
        .heldElsewhere =
            "the keyboard controller is in use by another program, such as "
            "talverk-cli read or write or another user's talverk-setup",
        .captionSuffix = {},
        .desktopFileName = QStringLiteral("org.talverk.setup"),
        .makeDriver = [] {
            return backends::ChooseDriver({.backend = backends::PortBackend::kController,
                                           .launch = {.keyboardLost = TellKeyboardLost}})
                .driver;
        }};
}

}  // namespace talverk::app
