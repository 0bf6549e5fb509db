#include "link/controller_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace talverk::link {
namespace {

class ControllerLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "talverk-lock-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(ControllerLockTest, SecondLockFailsWhileTheFirstIsHeld) {
    const std::filesystem::path path = folder_ / "controller.lock";
    std::optional<ControllerLock> first(std::in_place, path);
    ASSERT_TRUE(first->held());

    {
        const ControllerLock second(path);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.state(), ControllerLock::State::kHeldElsewhere);
    }

    first.reset();
    const ControllerLock third(path);
    EXPECT_TRUE(third.held());
}

TEST_F(ControllerLockTest, UnopenableLockFileTellsWhy) {
    const ControllerLock lock(folder_ / "missing-folder" / "controller.lock");
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.state(), ControllerLock::State::kFailed);
    EXPECT_EQ(lock.error(), ENOENT);
}

}  // namespace
}  // namespace talverk::link
