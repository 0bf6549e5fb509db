/*
 * Helpers for the command-line tests: one runs a command in this process and captures its exit
 * code and both outputs, and a fixture gives each test a temporary folder to put input files in.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.hpp"
#include "cli_run.hpp"
#include "image/config_image.hpp"
#include "support/temporary_folder.hpp"

namespace talverk::cli {

// How the text files written for people end their lines: as Windows' own text files do there.
#ifdef _WIN32
inline constexpr std::string_view kTextLineEnd = "\r\n";
#else
inline constexpr std::string_view kTextLineEnd = "\n";
#endif

// `text` with its LF line ends as kTextLineEnd.
inline std::string AsTextFile(std::string_view text) {
    // For "a\nb" this gives "a\r\nb" on Windows and the same text elsewhere.
    std::string file;
    for (const char each : text) {
        file += each == '\n' ? std::string(kTextLineEnd) : std::string(1, each);
    }
    return file;
}

inline CliRun Cli(const CliArgs& args) {
    std::ostringstream out, err;
    const int exit = RunCli(CommandLine(args), out, err);
    return {exit, out.str(), err.str()};
}

class CliFiles : public testing::Test {
  protected:
    fs::path File(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // Binary mode keeps line ends as given, and the temporary stream closes with the
        // statement, so the file is complete on return.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path Image(const std::string& name, const image::ConfigImage& image) {
        return File(name, std::string(image.begin(), image.begin() + image::kImageSize));
    }

    // Declared before dir_, which is initialized from it.
    testing_support::TemporaryFolder folder_{"talverk-cli-test"};
    const fs::path dir_ = folder_.path();
};

}  // namespace talverk::cli
