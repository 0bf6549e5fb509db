#include "link/controller_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "support/temporary_folder.hpp"

namespace talverk::link {
namespace {

namespace fs = std::filesystem;

using ControllerLockTest = testing_support::TemporaryFolderTest;

TEST_F(ControllerLockTest, SecondLockFailsWhileTheFirstIsHeld) {
    const fs::path path = folder_ / "controller.lock";
    std::optional<ControllerLock> first(std::in_place, path);
    ASSERT_TRUE(first->held());

    {
        const ControllerLock second(path);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.state(), ControllerLock::State::kHeldElsewhere);
    }

    {
        const ControllerLock elsewhere(folder_ / "other.lock");
        EXPECT_TRUE(elsewhere.held()) << "a lock of another path is another lock";
    }

    first.reset();
    const ControllerLock third(path);
    EXPECT_TRUE(third.held());
}

#ifdef _WIN32
// The lock is a kernel object named after the path: no file is made, so no folder is needed.
TEST_F(ControllerLockTest, LockNeedsNoFileOrFolder) {
    const fs::path path = folder_ / "missing-folder" / "controller.lock";
    const ControllerLock lock(path);
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(ControllerLock(path).state(), ControllerLock::State::kHeldElsewhere);
    EXPECT_FALSE(fs::exists(folder_ / "missing-folder"));
}

// A kernel object's name is shorter than a path may be: paths that differ only past that length
// must still be two locks.
TEST_F(ControllerLockTest, LongPathsThatStartAlikeAreTwoLocks) {
    const fs::path folder = folder_ / std::string(300, 'a');
    const ControllerLock first(folder / "first.lock");
    const ControllerLock second(folder / "second.lock");

    EXPECT_TRUE(first.held()) << first.reason();
    EXPECT_TRUE(second.held()) << second.reason();
    EXPECT_EQ(ControllerLock(folder / "first.lock").state(), ControllerLock::State::kHeldElsewhere);
}
#else

// Whoever makes the lock file first, the next user of the machine must be able to open it.
TEST_F(ControllerLockTest, LockFileIsReadableByEveryoneWhateverTheUmask) {
    const fs::path path = folder_ / "controller.lock";
    const mode_t saved = ::umask(077);
    {
        const ControllerLock lock(path);
        EXPECT_TRUE(lock.held());
    }
    ::umask(saved);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644);
}

TEST_F(ControllerLockTest, UnopenableLockFileTellsWhy) {
    const ControllerLock lock(folder_ / "missing-folder" / "controller.lock");
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.state(), ControllerLock::State::kFailed);
    EXPECT_EQ(lock.error(), ENOENT);
    EXPECT_EQ(lock.reason(), "No such file or directory");
}

// What someone may have planted at the lock's path in a folder everyone can write to.
struct Planted {
    const char* name;
    // Makes the thing at `path`; `folder` holds it.
    std::function<void(const fs::path& path, const fs::path& folder)> plant;
    ControllerLock::State state;
    const char* reason;
};

class PlantedLockTest : public ControllerLockTest, public testing::WithParamInterface<Planted> {};

// Each must end at once, without following, creating or waiting on anything.
TEST_P(PlantedLockTest, OnlyARegularFileServesAsTheLock) {
    const fs::path path = folder_ / "controller.lock";
    GetParam().plant(path, folder_);
    // A second open file description of a regular file, as another program would hold it.
    std::optional<ControllerLock> other;
    if (fs::is_regular_file(fs::symlink_status(path))) {
        other.emplace(path);
        ASSERT_TRUE(other->held());
    }

    const ControllerLock lock(path);

    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.state(), GetParam().state);
    EXPECT_EQ(lock.reason(), GetParam().reason);
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere")) << "the link was followed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedLockTest,
    testing::Values(Planted{"Fifo",
                            [](const fs::path& path, const fs::path&) {
                                ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
                            },
                            ControllerLock::State::kFailed, "not a regular file"},
                    Planted{"LinkToNothing",
                            [](const fs::path& path, const fs::path& folder) {
                                fs::create_symlink(folder / "elsewhere", path);
                            },
                            ControllerLock::State::kFailed, "a symbolic link, not a regular file"},
                    Planted{
                        "Directory",
                        [](const fs::path& path, const fs::path&) { fs::create_directory(path); },
                        ControllerLock::State::kFailed, "not a regular file"},
                    Planted{"HeldRegularFile",
                            [](const fs::path& path, const fs::path&) { std::ofstream{path}; },
                            ControllerLock::State::kHeldElsewhere, ""}),
    [](const testing::TestParamInfo<Planted>& info) { return info.param.name; });
#endif

}  // namespace
}  // namespace talverk::link
