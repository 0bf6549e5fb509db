/*
 * Covers a Windows PC without the port driver, where a command on the real reader has to stop with
 * one fixed message. The tests use the transfer fixture but leave out its simulation flags.
 * Together they fix an order: the controller lock is tried first, then the driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_app.hpp"
#include "link/controller_lock.hpp"
#include "transfer_commands_fixture.hpp"

namespace talverk::cli {
namespace {

using MissingPortDriverTest = TransferCommandsTest;

// Compared as the whole of standard error, so no status line may come before it.
constexpr const char* kNoDriver =
    "talverk-cli: no port driver installed: reading and writing a reader on this PC needs the "
    "Talverk port driver (talverk-ports.sys) that the Windows installer of talverk-setup "
    "installs; --simulated-reader works without it\n";

TEST_F(MissingPortDriverTest, EveryCommandOnTheRealReaderSaysThatTheDriverIsMissing) {
    const fs::path settings = data_ / "edited.bin";
    const fs::path out = dir_ / "out.bin";
    // The last command names out as its backup, so the check for a missing file covers both a read
    // and a backup.
    const std::vector<CliArgs> commands = {{"read", out},
                                           {"write", settings},
                                           {"compare", settings},
                                           {"write", settings, "--backup", out}};
    for (const auto& command : commands) {
        SCOPED_TRACE(testing::PrintToString(CommandLine(command)));
        const CliRun run = Cli(command);
        EXPECT_EQ(run.exit, kExitFailed);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, kNoDriver);
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(MissingPortDriverTest, TheLockComesFirst) {
    // Held throughout the run, so two things are wrong at once, and the message shows which is
    // found first.
    const link::ControllerLock other(platform_.controllerLock);
    ASSERT_TRUE(other.held());

    const CliRun run = Cli({"read", dir_ / "out.bin"});

    EXPECT_EQ(run.exit, kExitFailed);
    EXPECT_EQ(run.err, "talverk-cli: another program is using the keyboard controller (it holds " +
                           testing::PrintToString(platform_.controllerLock) +
                           "); try again once it has finished.\n");
}

}  // namespace
}  // namespace talverk::cli
