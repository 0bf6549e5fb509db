#include "app/hardware_setup_program.hpp"

#include <iostream>
#include <string>

#include "app/qt/qt_message_box.hpp"
#include "backends/port_backend.hpp"
#include "link/controller_lock.hpp"

namespace talverk::app {
namespace {

// The Status panel keeps its fixed texts; a keyboard that may be left disabled, and how to get it
// back, is told in a box of its own and on the error output.
void TellKeyboardLost(const std::string& text) {
    std::cerr << "talverk-setup: " << text << '\n';
    QtMessageBox().showMessage(text);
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
