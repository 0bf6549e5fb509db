#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"

int main(int argc, char** argv) {
    return talverk::cli::RunCli(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
