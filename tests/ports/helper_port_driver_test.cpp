/*
 * Tests a driver that reaches the ports through a helper process, with shell scripts playing the
 * helper. A script reads requests as lines and answers with ok, fail or refused, and several log
 * what they receive, so a test can compare the exact lines and count the starts. The fixture
 * checks after each test that no descriptor and no child process is left over. The later tests let
 * the helper die, idle or in the middle of a transfer, and follow whether a fresh one is started,
 * what it is told and which messages reach the hooks.
 */
#include "ports/helper_port_driver.hpp"
#include "support/temporary_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace talverk::ports {
namespace {

namespace fs = std::filesystem;
using link::kDataPort;
using link::kStatusPort;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Keeps what a launch's hook is told.
std::function<void(const std::string&)> Note(std::vector<std::string>& told) {
    // Holds a reference, so the vector must outlive the driver; the tests declare it before the
    // driver for that reason.
    return [&told](const std::string& text) { told.push_back(text); };
}

TEST(HelperCommandTest, PkexecOnlyWhereItIsNeeded) {
    const std::string helper = fs::absolute("talverk-portd").string();
    // A relative helper path comes out absolute in every case. pkexec is put in front only when
    // the second argument is false and the helper is not simulated.
    EXPECT_THAT(HelperCommand({"talverk-portd"}, false), ElementsAre("pkexec", helper));
    EXPECT_THAT(HelperCommand({"talverk-portd"}, true), ElementsAre(helper));
    const std::string simulated = fs::absolute("talverk-portd-sim").string();
    EXPECT_THAT(HelperCommand({"talverk-portd-sim", true}, false), ElementsAre(simulated));
}

// Every helper here is a stand-in started directly (simulated); none reaches a port.
class HelperPortDriverTest : public testing_support::TemporaryFolderTest {
  protected:
    void SetUp() override { descriptors_ = Descriptors(); }

    void TearDown() override {
        EXPECT_EQ(Descriptors(), descriptors_) << "a descriptor leaked";
        // With no children at all waitpid returns -1 and sets ECHILD. It would return 0 for a
        // helper still running and a process id for one that ended without being waited for, so
        // both kinds of leftover fail here.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a helper was left unreaped";
        EXPECT_EQ(errno, ECHILD);
    }

    // A stand-in helper: a shell script that plays the helper's side.
    fs::path Helper(const std::string& name, const std::string& script) {
        const fs::path path = folder_ / name;
        // The stream closes at the end of the statement. Linux refuses to execute a file that is
        // still open for writing, so the script must be closed before a driver starts it.
        std::ofstream(path) << "#!/bin/sh\n" << script;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    static std::size_t Descriptors() {
        // The iterator's own descriptor is counted too, but it is there in both counts, so the
        // comparison holds.
        const auto entries = fs::directory_iterator("/proc/self/fd");
        return static_cast<std::size_t>(std::distance(fs::begin(entries), fs::end(entries)));
    }

    std::size_t descriptors_ = 0;
};

TEST_F(HelperPortDriverTest, HelperFoundBesideTheProgramElseInstalled) {
    EXPECT_EQ(FindPortHelper(folder_), InstalledPortHelper());
    // A file of the right name is not enough; it is chosen only once it may be executed.
    std::ofstream(folder_ / "talverk-portd") << "not a program";
    EXPECT_EQ(FindPortHelper(folder_), InstalledPortHelper()) << "not executable";
    fs::permissions(folder_ / "talverk-portd", fs::perms::owner_all);
    EXPECT_EQ(FindPortHelper(folder_), folder_ / "talverk-portd");
    EXPECT_EQ(FindPortHelper(fs::path{}), InstalledPortHelper());
}

TEST_F(HelperPortDriverTest, SimulatedHelperOnlyBesideTheProgram) {
    EXPECT_EQ(FindSimulatedPortHelper(folder_), folder_ / "talverk-portd-sim")
        << "absent, and still never the installed helper";
}

TEST_F(HelperPortDriverTest, HelperThatCannotServeFailsTheOpenWithItsReason) {
    // Four ways for an open to fail: the program does not start, it exits without a reply, it
    // answers fail, or it answers refused. For the last two the message is the text after the
    // first word, unchanged; for an early exit it carries the exit status.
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
        std::vector<std::string> told;
        HelperPortDriver driver({.helper = row.helper, .simulated = true, .told = Note(told)});
        EXPECT_FALSE(driver.open());
        EXPECT_EQ(driver.failureMessage(), row.failure);
        EXPECT_THAT(told, IsEmpty()) << "what open() says, its caller hears";
        EXPECT_EQ(driver.readByte(kStatusPort), std::nullopt);
        EXPECT_FALSE(driver.writeByte(kDataPort, 0xC3));
    }
}

TEST_F(HelperPortDriverTest, RequestsGoOutAsLinesAndTheHelperIsWaitedFor) {
    // Notes each request and answers it; a read of the status gets 1D.
    const fs::path log = folder_ / "requests";
    // Only begin is answered with a failure, so one helper shows both outcomes and goes on serving
    // afterwards.
    const fs::path helper =
        Helper("serves", "while read request; do\n  echo \"$request\" >> '" + log.string() +
                             "'\n  case $request in\n    read*) echo 'ok 1D';;\n"
                             "    begin) echo 'fail no controller here';;\n"
                             "    *) echo ok;;\n  esac\ndone\n");
    std::vector<std::string> told;
    {
        // The inner block matters: leaving it destroys the driver, which sends close and waits for
        // the helper, so the log is complete before it is read below.
        HelperPortDriver driver({.helper = helper, .simulated = true, .told = Note(told)});
        EXPECT_TRUE(driver.beginExclusive()) << "nothing to take before the open";
        ASSERT_TRUE(driver.open());
        EXPECT_TRUE(driver.open());
        EXPECT_EQ(driver.readByte(kStatusPort), 0x1D);
        EXPECT_TRUE(driver.writeByte(kDataPort, 0x0A));
        EXPECT_FALSE(driver.beginExclusive());
        EXPECT_EQ(driver.failureMessage(), "no controller here");
        EXPECT_THAT(told, ElementsAre("no controller here"));
        // The end request goes out even though begin was answered with a failure; it stands in the
        // log after begin.
        driver.endExclusive();
    }
    std::ifstream requests(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(requests, line);) {
        lines.push_back(line);
    }
    // The early beginExclusive and the second open leave no line here, as neither sends a request.
    // Bytes are written with two digits, so 0x0A goes out as 0A.
    EXPECT_THAT(lines, ElementsAre("open", "read 64", "write 60 0A", "begin", "end", "close"));
}

TEST_F(HelperPortDriverTest, HelperThatGoesAwayFailsEveryCallUntilTheNextOpen) {
    // Answers the open request and then exits, so the first call after it finds the helper gone.
    const fs::path helper = Helper("once", "read request\necho ok\n");
    HelperPortDriver driver({helper, true});
    ASSERT_TRUE(driver.open());

    EXPECT_FALSE(driver.writeByte(kDataPort, 0xC3));
    EXPECT_EQ(driver.readByte(kStatusPort), std::nullopt);

    EXPECT_TRUE(driver.open()) << "a new helper";
}

// The first start of `script` runs as `first`, every later one as `fresh`, each noting its
// requests in a file of its own (requests1, requests2, ...).
std::string Starts(const fs::path& folder, const std::string& first, const std::string& fresh) {
    const std::string dir = folder.string();
    // On the first start there is no count file, so cat fails, echo gives 0 and n becomes 1; the
    // next start reads 1 and gets 2. Both script parts must end in a newline, because else and fi
    // have to begin a command of their own.
    return "n=$(($(cat '" + dir +
           "/starts' 2>/dev/null || echo 0) + 1))\n"
           "echo $n > '" +
           dir +
           "/starts'\n"
           "log='" +
           dir +
           "/requests'$n\n"
           "if [ $n = 1 ]; then\n" +
           first + "else\n" + fresh + "fi\n";
}

std::vector<std::string> Lines(const fs::path& file) {
    // A file that does not exist gives an empty list.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Answers `count` requests with ok, noting them, then goes away.
std::string ServesThenDies(int count) {
    // Each request is logged before it is answered, so its line is already in the file when the
    // driver's call returns.
    return "  for i in $(seq " + std::to_string(count) +
           "); do read r; echo \"$r\" >> \"$log\"; echo ok; done\n";
}

TEST_F(HelperPortDriverTest, HelperGoneMidTransferIsReplacedForTheHandBack) {
    // Four answers cover open, begin and the two writes that must succeed. The fifth request, the
    // second write of C3, goes unanswered.
    const fs::path helper =
        Helper("dies", Starts(folder_, ServesThenDies(4),
                              "  while read r; do echo \"$r\" >> \"$log\"; echo ok; done\n"));
    std::vector<std::string> told;
    HelperPortDriver driver({.helper = helper, .simulated = true, .told = Note(told)});
    ASSERT_TRUE(driver.open());
    ASSERT_TRUE(driver.beginExclusive());
    ASSERT_TRUE(driver.writeByte(kStatusPort, 0xA7));
    ASSERT_TRUE(driver.writeByte(kDataPort, 0xC3));

    EXPECT_FALSE(driver.writeByte(kDataPort, 0xC3)) << "the helper went away";
    EXPECT_FALSE(driver.writeByte(kDataPort, 0xC7)) << "calls fail until the transfer ends";
    EXPECT_THAT(told, IsEmpty()) << "the fresh helper has not answered yet";
    // Only now is the fresh helper's work reported. It was told 60 C3 twice, as sent for the write
    // that was answered and as maybe for the one that was not. 64 A7 is not repeated to it, and 60
    // C7 is missing because that call failed without being passed on.
    driver.endExclusive();

    const std::string handedBack =
        "the port helper ended during the transfer; a fresh one handed the keyboard and mouse "
        "back.";
    EXPECT_EQ(driver.failureMessage(), handedBack);
    EXPECT_THAT(told, ElementsAre(handedBack)) << "as the transfer ends, once";
    EXPECT_EQ(driver.handedBackBy(), link::HandedBackBy::kStandIn);
    // What the controller took since the line was at rest, the write that went unanswered, and
    // the request for the hand-back.
    EXPECT_THAT(Lines(folder_ / "requests2"),
                ElementsAre("open", "sent 60 C3", "maybe 60 C3", "handback"));
}

TEST_F(HelperPortDriverTest, KeyboardThatCannotBeHandedBackIsToldWithItsManualRecovery) {
    // The first helper answers only open, so begin gets no reply and may or may not have taken the
    // controller. The fresh one fails its first request, so the hand-back cannot succeed.
    const fs::path helper = Helper(
        "dies", Starts(folder_, ServesThenDies(1),
                       "  read r; echo 'fail Cannot reach the keyboard controller: why.'\n"));
    std::vector<std::string> lostKeyboard;
    std::vector<std::string> told;
    HelperPortDriver driver({.helper = helper,
                             .simulated = true,
                             .keyboardLost = Note(lostKeyboard),
                             .told = Note(told)});
    ASSERT_TRUE(driver.open());

    // The recovery attempt is over when this returns; no endExclusive is needed for the messages
    // below.
    EXPECT_FALSE(driver.beginExclusive()) << "the helper went away";

    const std::string lost =
        "the port helper ended during the transfer, and a fresh one could not hand the keyboard "
        "and mouse back: Cannot reach the keyboard controller: why.\n"
        "They may stay disabled. To get the keyboard back, from another keyboard or over ssh:\n"
        "  echo -n auto | sudo tee /sys/bus/serio/devices/serio0/bind_mode\n"
        "  echo -n rescan | sudo tee /sys/bus/serio/devices/serio0/drvctl\n"
        "The same with serio1 brings back a PS/2 mouse.";
    EXPECT_EQ(driver.failureMessage(), lost);
    // Both hooks receive the full text, once each.
    EXPECT_THAT(lostKeyboard, ElementsAre(lost));
    EXPECT_EQ(driver.handedBackBy(), link::HandedBackBy::kNobody);
    EXPECT_THAT(told, ElementsAre(lost));
}

// Waits until the child process `pid` has ended, leaving it for its owner to reap.
void AwaitEnd(pid_t pid) {
    siginfo_t ended{};
    // Goes round again only when a signal interrupted the wait; any other error ends the loop.
    while (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
}

// One that ended while idle is found by the next open, before the line is touched: a fresh one
// serves the transfer, and no hand-back runs for a controller nobody held.
TEST_F(HelperPortDriverTest, HelperThatEndedBetweenTransfersIsReplacedAtTheNextOpen) {
    // The first helper writes its process id before it serves, so the file is there once open()
    // has had its answer.
    const fs::path helper =
        Helper("idle", Starts(folder_, "  echo $$ > \"$log.pid\"\n" + ServesThenDies(1),
                              "  while read r; do echo \"$r\" >> \"$log\"; echo ok; done\n"));
    HelperPortDriver driver({helper, true});
    ASSERT_TRUE(driver.open());
    pid_t first = 0;
    std::ifstream(folder_ / "requests1.pid") >> first;
    // Without this wait the next open could still find the first helper alive and keep it.
    AwaitEnd(first);

    EXPECT_TRUE(driver.open());
    EXPECT_TRUE(driver.beginExclusive());
    driver.endExclusive();
    driver.close();

    // The file holds only the latest count, so 2 means that exactly one replacement was started.
    EXPECT_THAT(Lines(folder_ / "starts"), ElementsAre("2"));
    EXPECT_THAT(Lines(folder_ / "requests2"), ElementsAre("open", "begin", "end", "close"));
    EXPECT_EQ(driver.failureMessage(), "");
    // The transfer ended in the hands of the helper that began it, so this is neither kStandIn nor
    // kNobody.
    EXPECT_EQ(driver.handedBackBy(), link::HandedBackBy::kHolder);
}

TEST_F(HelperPortDriverTest, HelperGoneWithNothingTakenNeedsNoHandBack) {
    // A replacement would exit at once, but it would first raise the count in the starts file, so
    // a needless start cannot go unnoticed.
    const fs::path helper = Helper("dies", Starts(folder_, ServesThenDies(1), "  exit 1\n"));
    std::vector<std::string> told;
    HelperPortDriver driver({.helper = helper, .simulated = true, .told = Note(told)});
    ASSERT_TRUE(driver.open());

    // The read fails because the helper has gone, yet with no exclusive use begun there is nothing
    // to recover and nothing to tell.
    EXPECT_EQ(driver.readByte(kStatusPort), std::nullopt);
    driver.close();

    EXPECT_THAT(Lines(folder_ / "starts"), ElementsAre("1"));
    EXPECT_EQ(driver.failureMessage(), "");
    EXPECT_THAT(told, IsEmpty());
}

}  // namespace
}  // namespace talverk::ports
