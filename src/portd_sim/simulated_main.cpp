/*
 * Hands the arguments after the program name and the standard streams to RunSimulatedPortDaemon,
 * whose result becomes the exit code.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "portd_sim/simulated_port_daemon.hpp"

int main(int argc, char** argv) {
    return talverk::portd::RunSimulatedPortDaemon(std::vector<std::string>(argv + 1, argv + argc),
                                                  STDIN_FILENO, STDOUT_FILENO, std::cerr);
}
