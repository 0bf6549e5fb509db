/*
 * Starts the setup window with the hardware program's settings and returns its exit code.
 */
#include "app/hardware_setup_program.hpp"

int main(int argc, char** argv) {
    return talverk::app::RunSetupProgram(argc, argv, talverk::app::HardwareSetupProgram());
}
