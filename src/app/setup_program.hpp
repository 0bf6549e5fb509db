#pragma once

#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "link/port_driver.hpp"

namespace talverk::app {

// What sets one of the window's programs apart from the other.
struct SetupProgram {
    // Begins each line the program writes on standard error.
    std::string name;
    // What --help says the program is.
    std::string summary;
    // Held for the program's whole life; whoever holds it runs the only instance.
    std::filesystem::path lockPath;
    // Who holds the lock when no window of this user answers, as the refused start tells it.
    std::string heldElsewhere;
    // Follows the window's caption.
    QString captionSuffix;
    // The program's menu entry, without ".desktop".
    QString desktopFileName;
    std::function<std::unique_ptr<link::PortDriver>()> makeDriver;
};

// Answers --version and --help on standard output. Otherwise shows the window and runs it until it
// has shut down. A start that finds the lock held ends at once, before anything of Qt is made,
// without a window or a message box but with one line on standard error: with 0 when this user's
// window of the program runs (it is brought to the front), with 1 when another program or user
// holds the lock.
int RunSetupProgram(int& argc, char** argv, const SetupProgram& program);

// Names the running application after the program's menu entry, by which Wayland matches its
// windows to the entry, and gives every window the entry's icon, built in.
void SetDesktopIdentity(const SetupProgram& program);

// The sizes the entry's icon is built in at, and the resource that holds each.
inline constexpr std::array kProgramIconSizes{16, 32, 48, 64};
QString ProgramIconFile(int size);

}  // namespace talverk::app
