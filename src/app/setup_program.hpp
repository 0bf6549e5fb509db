#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "link/port_driver.hpp"

namespace talverk::app {

// What sets one of the window's programs apart from the other.
struct SetupProgram {
    // Held for the program's whole life; whoever holds it runs the only instance.
    std::filesystem::path lockPath;
    // Follows the window's caption.
    QString captionSuffix;
    std::function<std::unique_ptr<link::PortDriver>()> makeDriver;
};

// Shows the window and runs it until it has shut down. A second instance ends at once with 0,
// before anything of Qt is made and without a message.
int RunSetupProgram(int& argc, char** argv, const SetupProgram& program);

}  // namespace talverk::app
