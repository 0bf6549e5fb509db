/*
 * Runs HelperPortDriver against real child processes, shell scripts that play the helper, and
 * checks how it builds the helper's command, finds the helper and turns driver calls into request
 * and answer lines. Each fixture test writes its scripts into a fresh temporary folder and hands
 * their paths to a driver with the simulated flag set. The fixture compares open descriptors and
 * looks for leftover children after each test, so a driver must be destroyed inside the test body,
 * before `TearDown` runs.
 */
#include "link/helper_port_driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace talverk::link {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// `pkexec` leads only when both the helper's own flag and the second argument are false. The last
// row passes false as the second argument, so it shows that the simulated flag alone is enough to
// drop `pkexec`.
TEST(HelperCommandTest, PkexecOnlyWhereItIsNeeded) {
    const std::string helper = fs::absolute("talverk-portd").string();
    EXPECT_THAT(HelperCommand({"talverk-portd"}, false), ElementsAre("pkexec", helper));
    EXPECT_THAT(HelperCommand({"talverk-portd"}, true), ElementsAre(helper));
    EXPECT_THAT(HelperCommand({"talverk-portd", true}, false), ElementsAre(helper, "--simulated"));
}

// Every helper here is a stand-in started directly (simulated); none reaches a port.
class HelperPortDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "talverk-helper-XXXXXX";
        // `mkdtemp` replaces the X's in `pattern` itself, so the folder's name can be taken only
        // after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        descriptors_ = Descriptors();
    }

    void TearDown() override {
        fs::remove_all(folder_);
        EXPECT_EQ(Descriptors(), descriptors_) << "a descriptor leaked";
        // With `WNOHANG`, a child still running gives 0 and one that ended but was not reaped
        // gives its process id. Only a process with no children gets -1 with `ECHILD`.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a helper was left unreaped";
        EXPECT_EQ(errno, ECHILD);
    }

    // A stand-in helper: a shell script that plays the helper's side.
    fs::path Helper(const std::string& name, const std::string& script) {
        const fs::path path = folder_ / name;
        // The unnamed stream closes at the end of this statement. A script still open for writing
        // could not be executed.
        std::ofstream(path) << "#!/bin/sh\n" << script;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // The iteration holds a descriptor of its own, which is counted too; both calls include it, so
    // the comparison still holds.
    static std::size_t Descriptors() {
        const auto entries = fs::directory_iterator("/proc/self/fd");
        return static_cast<std::size_t>(std::distance(fs::begin(entries), fs::end(entries)));
    }

    fs::path folder_;
    std::size_t descriptors_ = 0;
};

// One folder goes through three states in order: no file, a file without execute permission, then
// an executable one. Only the last is preferred to the installed helper.
TEST_F(HelperPortDriverTest, HelperFoundBesideTheProgramElseInstalled) {
    EXPECT_EQ(FindPortHelper(folder_), InstalledPortHelper());
    std::ofstream(folder_ / "talverk-portd") << "not a program";
    EXPECT_EQ(FindPortHelper(folder_), InstalledPortHelper()) << "not executable";
    fs::permissions(folder_ / "talverk-portd", fs::perms::owner_all);
    EXPECT_EQ(FindPortHelper(folder_), folder_ / "talverk-portd");
    EXPECT_EQ(FindPortHelper(fs::path{}), InstalledPortHelper());
}

TEST_F(HelperPortDriverTest, HelperThatCannotServeFailsTheOpenWithItsReason) {
    const struct {
        const char* name;
        fs::path helper;
        std::string failure;
    } rows[] = {
        {"missing", folder_ / "absent",
         "cannot start the port helper " + (folder_ / "absent").string() +
             ": No such file or directory."},
        {"ends at once", Helper("ends", "exit 3\n"),
         "the port helper " + (folder_ / "ends").string() +
             " ended without answering (exit status 3)."},
        {"states a cause", Helper("cause", "read request\necho 'fail Cannot reach it: why'\n"),
         "Cannot reach it: why"},
        {"refuses", Helper("refuses", "read request\necho 'refused malformed request'\n"),
         "malformed request"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HelperPortDriver driver({row.helper, true});
        EXPECT_FALSE(driver.open());
        EXPECT_EQ(driver.failureMessage(), row.failure);
        EXPECT_EQ(driver.readByte(kStatusPort), std::nullopt);
        EXPECT_FALSE(driver.writeByte(kDataPort, 0xC3));
    }
}

TEST_F(HelperPortDriverTest, RequestsGoOutAsLinesAndTheHelperIsWaitedFor) {
    // Notes each request and answers it; a read of the status gets 1D.
    const fs::path log = folder_ / "requests";
    const fs::path helper =
        Helper("serves", "while read request; do\n  echo \"$request\" >> '" + log.string() +
                             "'\n  case $request in\n    read*) echo 'ok 1D';;\n"
                             "    begin) echo 'fail no controller here';;\n"
                             "    *) echo ok;;\n  esac\ndone\n");
    {
        HelperPortDriver driver({helper, true});
        EXPECT_TRUE(driver.beginExclusive()) << "nothing to take before the open";
        ASSERT_TRUE(driver.open());
        // A second open succeeds without a request: the log below holds a single `open`.
        EXPECT_TRUE(driver.open());
        EXPECT_EQ(driver.readByte(kStatusPort), 0x1D);
        EXPECT_TRUE(driver.writeByte(kDataPort, 0x0A));
        EXPECT_FALSE(driver.beginExclusive());
        EXPECT_EQ(driver.failureMessage(), "no controller here");
        // `end` is sent even though the helper refused `begin`.
        driver.endExclusive();
    }
    // The driver went out of scope above, which sent `close` and waited for the helper; without
    // that wait the last line might not be in the log yet.
    std::ifstream requests(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(requests, line);) {
        lines.push_back(line);
    }
    EXPECT_THAT(lines, ElementsAre("open", "read 64", "write 60 0A", "begin", "end", "close"));
}

TEST_F(HelperPortDriverTest, HelperThatGoesAwayFailsEveryCallUntilTheNextOpen) {
    // The script answers a single request and exits. The open uses that answer up, so the calls
    // after it find no helper.
    const fs::path helper = Helper("once", "read request\necho ok\n");
    HelperPortDriver driver({helper, true});
    ASSERT_TRUE(driver.open());

    EXPECT_FALSE(driver.writeByte(kDataPort, 0xC3));
    EXPECT_EQ(driver.readByte(kStatusPort), std::nullopt);

    EXPECT_TRUE(driver.open()) << "a new helper";
}

}  // namespace
}  // namespace talverk::link
