/*
 * Checks what a start reports depending on who holds the lock file: nobody, an earlier window,
 * another holder, or no lock obtainable. These tests take locks in a temporary folder and read the
 * outcome from start() and frontRequests(); the last one checks only how the socket path is built.
 */
#include "app/instance/single_instance.hpp"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temporary_folder.hpp"

namespace talverk::app {
namespace {

using Start = SingleInstance::Start;

class SingleInstanceTest : public testing_support::TemporaryFolderTest {
  protected:
    // Needs folder_ set by the base constructor, since member initialisers run before SetUp().
    std::filesystem::path lock_ = folder_ / "talverk-setup.lock";
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstWindowToTheFrontUntilItEnds) {
    {
        const SingleInstance first(lock_);
        EXPECT_EQ(first.start(), Start::kFirst);
        ASSERT_TRUE(first.frontRequests().listening());

        const SingleInstance second(lock_);
        EXPECT_EQ(second.start(), Start::kOtherWindowRaised);
        EXPECT_FALSE(second.frontRequests().listening());
        // Constructing second left the request, so it already waits here.
        EXPECT_TRUE(first.frontRequests().acceptWaiting());
    }
    EXPECT_EQ(SingleInstance(lock_).start(), Start::kFirst);
}

TEST_F(SingleInstanceTest, AnotherProgramHoldingTheLockTurnsTheStartAway) {
    // Held as a bare ControllerLock, so there is no window to raise.
    const link::ControllerLock transfer(lock_);
    ASSERT_TRUE(transfer.held());
    EXPECT_EQ(SingleInstance(lock_).start(), Start::kHeldElsewhere);
}

TEST_F(SingleInstanceTest, ALockThatCannotBeTakenLetsTheWindowRunWithoutIt) {
    const SingleInstance instance(folder_ / "missing-folder" / "talverk-setup.lock");
    EXPECT_EQ(instance.start(), Start::kWithoutLock);
    EXPECT_FALSE(instance.frontRequests().listening());
}

TEST(FrontRequestPathTest, OneSocketBesideTheLockPerProgramAndUser) {
    const std::string user = std::to_string(::geteuid());
    EXPECT_EQ(FrontRequestPath("/run/lock/talverk-setup.lock"),
              "/run/lock/talverk-setup-" + user + ".socket");
    EXPECT_EQ(FrontRequestPath("/run/lock/talverk-setup-sim.lock"),
              "/run/lock/talverk-setup-sim-" + user + ".socket");
}

}  // namespace
}  // namespace talverk::app
