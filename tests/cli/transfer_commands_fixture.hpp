#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"
#include "cli/transfer_commands.hpp"
#include "cli_run.hpp"
#include "link/virtual_clock_pump.hpp"

namespace talverk::cli {

// Transfers run on a virtual clock. The port helper is a path that does not exist, started directly
// as a simulated one would be, so not even a test that leaves out --simulated-reader can reach the
// machine's controller; the tests of the helper itself run it with its simulated backend.
class TransferCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "talverk-cli-transfer-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        platform_.pump = &pump_;
        platform_.portHelper = {dir_ / "no-port-helper", true};
        platform_.controllerLock = dir_ / "controller.lock";
    }
    void TearDown() override { fs::remove_all(dir_); }

    CliRun Cli(std::vector<std::string> args) {
        args.insert(args.begin(), "talverk-cli");
        std::ostringstream out, err;
        const int exit = RunCli(args, out, err, platform_);
        return {exit, out.str(), err.str()};
    }

    fs::path File(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    const fs::path data_ = TALVERK_TEST_DATA_DIR;
    fs::path dir_;
    link::VirtualClockPump pump_;
    TransferPlatform platform_;
};

}  // namespace talverk::cli
