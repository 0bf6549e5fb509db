// talverk-setup-sim under a lock in the folder given as its only argument, for tests that start the
// whole window program. Built with TALVERK_CLOSE_ONCE_RUNNING it closes itself by SIGTERM as soon
// as its event loop runs.

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <filesystem>

#include "app/simulated_setup_program.hpp"

#ifdef TALVERK_CLOSE_ONCE_RUNNING
namespace {

void CloseOnceRunning() {
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseOnceRunning)
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    talverk::app::SetupProgram program = talverk::app::SimulatedSetupProgram();
    program.lockPath = std::filesystem::path(argv[1]) / "window.lock";
    return talverk::app::RunSetupProgram(argc, argv, program);
}
