#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace talverk::cli {

namespace fs = std::filesystem;

// What one run of the command line gave.
struct CliRun {
    int exit;
    std::string out;
    std::string err;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace talverk::cli
