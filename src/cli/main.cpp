/*
 * Passes the arguments and standard streams to RunCli, whose result becomes the exit code.
 */
#include <iostream>

#include "cli/cli_app.hpp"
#include "sys/program_arguments.hpp"

int main(int argc, char** argv) {
    return talverk::cli::RunCli(talverk::sys::ProgramArguments(argc, argv), std::cout, std::cerr);
}
