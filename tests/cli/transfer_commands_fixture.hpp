#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"
#include "cli/transfer_commands.hpp"
#include "cli_run.hpp"
#include "events/virtual_clock_pump.hpp"
#include "signal_sender.hpp"
#include "support/temporary_folder.hpp"

namespace talverk::cli {

// Transfers run on a virtual clock; held signals come through signals_. The port helper is a path
// that does not exist, started directly as a simulated one would be, so not even a test that leaves
// out --simulated-reader can reach the machine's controller; the tests of the helper itself run it
// with its simulated backend.
class TransferCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_.pump = &pump_;
        platform_.portHelper = {dir_ / "no-port-helper", true};
        platform_.controllerLock = dir_ / "controller.lock";
    }
    CliRun Cli(const CliArgs& args) {
        std::ostringstream out, err;
        const int exit = RunCli(CommandLine(args), out, err, platform_);
        return {exit, out.str(), err.str()};
    }

    fs::path File(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    const fs::path data_ = TALVERK_TEST_DATA_DIR;
    testing_support::TemporaryFolder folder_{"talverk-cli-transfer"};
    const fs::path dir_ = folder_.path();
    events::VirtualClockPump pump_;
    // Declared after the pump, so that handlers it started end before the pump goes.
    SignalSender signals_;
    TransferPlatform platform_;
};

}  // namespace talverk::cli
