#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace talverk::cli {

namespace fs = std::filesystem;

// What one run of the command line gave.
struct CliRun {
    int exit;
    std::string out;
    std::string err;
};

// One argument of a command line. A path is given as its text, as a shell gives it; on Windows a
// path's own string is a wide one.
struct CliArg {
    CliArg(const char* text) : text(text) {}
    CliArg(std::string text) : text(std::move(text)) {}
    CliArg(const fs::path& path) : text(path.string()) {}

    std::string text;
};
using CliArgs = std::vector<CliArg>;

// talverk-cli's command line with `args`.
inline std::vector<std::string> CommandLine(const CliArgs& args) {
    std::vector<std::string> line = {"talverk-cli"};
    for (const CliArg& arg : args) {
        line.push_back(arg.text);
    }
    return line;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace talverk::cli
