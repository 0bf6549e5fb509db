#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "ports/helper_connection.hpp"

namespace talverk::ports {

// talverk-portd, and how to start it.
struct HelperLaunch {
    // Found as FindPortHelper() or FindSimulatedPortHelper() tell when empty.
    std::filesystem::path helper{};
    // talverk-portd-sim in place of talverk-portd: a simulated controller with a reader behind the
    // helper instead of this PC's, for tests and measurements. It needs no privilege, so the helper
    // is started directly.
    bool simulated = false;
    // Told, in words for the user, when a helper went away mid-transfer and no fresh one could
    // hand the keyboard back: it may be left disabled. The same words are the failureMessage().
    std::function<void(const std::string&)> keyboardLost{};
    // Starts the helper as a process when empty; tests put a helper in this process instead.
    HelperStarter start{};
    // Told, in words for the user, the moment a transfer comes to news of the controller: it could
    // not be taken, or a helper went away mid-transfer and a fresh one handed the keyboard back, or
    // could not. The same words are the failureMessage(). A front end that says them as they come
    // says them before its own words on how the transfer ended.
    std::function<void(const std::string&)> told{};
};

}  // namespace talverk::ports
