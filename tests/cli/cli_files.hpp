#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"
#include "cli_run.hpp"
#include "image/config_image.hpp"

namespace talverk::cli {

inline CliRun Cli(std::vector<std::string> args) {
    args.insert(args.begin(), "talverk-cli");
    std::ostringstream out, err;
    const int exit = RunCli(args, out, err);
    return {exit, out.str(), err.str()};
}

class CliFiles : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("talverk-cli-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path Image(const std::string& name, const image::ConfigImage& image) {
        return File(name, std::string(image.begin(), image.begin() + image::kImageSize));
    }

    fs::path dir_;
};

}  // namespace talverk::cli
