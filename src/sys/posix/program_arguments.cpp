/*
 * Copies the arguments into strings of their own, argv[0] included.
 */
#include "sys/program_arguments.hpp"

namespace talverk::sys {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv, argv + argc};
}

}  // namespace talverk::sys
