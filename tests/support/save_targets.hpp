#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "image/config_image.hpp"
#include "image/default_image.hpp"
#include "support/named_rows.hpp"
#include "support/temporary_folder.hpp"

namespace talverk::testing_support {

// Things a save may be pointed at, each made inside a test's own folder, and what the save must
// leave there: nothing but a regular file is ever replaced, and a link to one keeps its place.
struct SaveTarget {
    const char* name;
    // Where the save goes, inside the folder.
    const char* at;
    // Makes what lies there; returns why this machine cannot, or empty.
    std::string (*make)(const std::filesystem::path& folder);
    // Why the save is refused, as the program says it; empty when the save must succeed.
    const char* refusal;
    // Asserts what the save left in the folder.
    void (*check)(const std::filesystem::path& folder);
};

namespace save_targets {

namespace fs = std::filesystem;

#ifndef _WIN32
// Owned by nobody who runs the tests.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;
// /dev/null's numbers: a node that is harmless should it be opened.
inline const dev_t kNullDevice = ::makedev(1, 3);

#endif

inline std::string Bytes300(const fs::path& path) {
    std::ofstream(path, std::ios::binary) << std::string(300, 'x');
    return {};
}

inline std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    return fs::file_size(path, error);
}

// A file the factory settings have replaced.
inline void ExpectFactoryFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const image::ConfigImage factory = image::FactoryImage();
    EXPECT_EQ(bytes, std::string(factory.begin(), factory.begin() + image::kImageSize)) << path;
}

#ifndef _WIN32
inline std::string RootOnly() {
    return ::geteuid() == 0 ? std::string() : "only root can give files to another user";
}
#endif

}  // namespace save_targets

inline const SaveTarget kSaveTargets[] = {
    {"Directory", "target.bin",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "target.bin");
         return save_targets::Bytes300(folder / "target.bin" / "inside.bin");
     },
     "Is a directory",
     [](const std::filesystem::path& folder) {
         EXPECT_EQ(save_targets::SizeOf(folder / "target.bin" / "inside.bin"), 300u);
     }},
#ifdef _WIN32
    // A device name in any folder opens the device.
    {"DeviceName", "NUL", [](const std::filesystem::path&) { return std::string(); },
     "not a regular file",
     [](const std::filesystem::path& folder) { EXPECT_TRUE(std::filesystem::is_empty(folder)); }},
    {"ReadOnlyFile", "target.bin",
     [](const std::filesystem::path& folder) {
         save_targets::Bytes300(folder / "target.bin");
         std::filesystem::permissions(folder / "target.bin",
                                      std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write,
                                      std::filesystem::perm_options::remove);
         return std::string();
     },
     "Permission denied",
     [](const std::filesystem::path& folder) {
         EXPECT_EQ(save_targets::SizeOf(folder / "target.bin"), 300u);
         // Writable again, so that the folder can be removed.
         std::filesystem::permissions(folder / "target.bin", std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::add);
     }},
#else
    {"Fifo", "target.bin",
     [](const std::filesystem::path& folder) {
         return ::mkfifo((folder / "target.bin").c_str(), 0644) == 0
                    ? std::string()
                    : std::generic_category().message(errno);
     },
     "not a regular file",
     [](const std::filesystem::path& folder) {
         EXPECT_TRUE(std::filesystem::is_fifo(folder / "target.bin"));
     }},
    {"CharacterDevice", "target.bin",
     [](const std::filesystem::path& folder) {
         if (::mknod((folder / "target.bin").c_str(), S_IFCHR | 0666, save_targets::kNullDevice) !=
             0) {
             return "mknod needs root with CAP_MKNOD: " + std::generic_category().message(errno);
         }
         return std::string();
     },
     "not a regular file",
     [](const std::filesystem::path& folder) {
         struct stat status {};
         ASSERT_EQ(::lstat((folder / "target.bin").c_str(), &status), 0);
         EXPECT_TRUE(S_ISCHR(status.st_mode));
         EXPECT_EQ(status.st_rdev, save_targets::kNullDevice);
     }},
    {"DanglingLink", "target.bin",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_symlink("nothing.bin", folder / "target.bin");
         return std::string();
     },
     "a dangling symbolic link",
     [](const std::filesystem::path& folder) {
         EXPECT_EQ(std::filesystem::read_symlink(folder / "target.bin"), "nothing.bin");
         EXPECT_FALSE(std::filesystem::exists(folder / "nothing.bin"));
     }},
    // What a user means by it: the file it points to gets the settings, the links stay.
    {"LinkToALinkToAFile", "target.bin",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "real");
         std::filesystem::create_symlink("hop.bin", folder / "target.bin");
         std::filesystem::create_symlink("real/reader.bin", folder / "hop.bin");
         return save_targets::Bytes300(folder / "real" / "reader.bin");
     },
     "",
     [](const std::filesystem::path& folder) {
         EXPECT_EQ(std::filesystem::read_symlink(folder / "target.bin"), "hop.bin");
         EXPECT_EQ(std::filesystem::read_symlink(folder / "hop.bin"), "real/reader.bin");
         save_targets::ExpectFactoryFile(folder / "real" / "reader.bin");
     }},
    {"LinkLoop", "target.bin",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_symlink("target.bin", folder / "target.bin");
         return std::string();
     },
     "Too many levels of symbolic links",
     [](const std::filesystem::path& folder) {
         EXPECT_EQ(std::filesystem::read_symlink(folder / "target.bin"), "target.bin");
     }},
    {"OtherUsersFile", "target.bin",
     [](const std::filesystem::path& folder) {
         const std::filesystem::path path = folder / "target.bin";
         save_targets::Bytes300(path);
         if (std::string why = save_targets::RootOnly(); !why.empty()) {
             return why;
         }
         ::chmod(path.c_str(), 0640);
         return ::chown(path.c_str(), save_targets::kOtherUser, save_targets::kOtherGroup) == 0
                    ? std::string()
                    : std::generic_category().message(errno);
     },
     "",
     [](const std::filesystem::path& folder) {
         save_targets::ExpectFactoryFile(folder / "target.bin");
         struct stat status {};
         ASSERT_EQ(::stat((folder / "target.bin").c_str(), &status), 0);
         EXPECT_EQ(status.st_uid, save_targets::kOtherUser);
         EXPECT_EQ(status.st_gid, save_targets::kOtherGroup);
         EXPECT_EQ(status.st_mode & 07777, 0640u);
     }},
    // Planted in a folder everyone writes to, it would send a root save onto any file at all.
    {"OtherUsersLinkInASharedFolder", "shared/target.bin",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "shared");
         ::chmod((folder / "shared").c_str(), 01777);
         save_targets::Bytes300(folder / "victim.bin");
         std::filesystem::create_symlink(folder / "victim.bin", folder / "shared" / "target.bin");
         if (std::string why = save_targets::RootOnly(); !why.empty()) {
             return why;
         }
         return ::lchown((folder / "shared" / "target.bin").c_str(), save_targets::kOtherUser,
                         save_targets::kOtherGroup) == 0
                    ? std::string()
                    : std::generic_category().message(errno);
     },
     "another user's symbolic link in a shared folder",
     [](const std::filesystem::path& folder) {
         EXPECT_EQ(save_targets::SizeOf(folder / "victim.bin"), 300u);
         EXPECT_TRUE(std::filesystem::is_symlink(folder / "shared" / "target.bin"));
     }},
#endif
};

// Each row made in a fresh folder of its own; a row this machine cannot make is skipped.
class SaveTargetTest : public ::testing::TestWithParam<SaveTarget> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        if (const std::string why = GetParam().make(folder_); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    std::filesystem::path target() const { return folder_ / GetParam().at; }
    bool refused() const { return *GetParam().refusal != '\0'; }

    // What the save left, and no temporary file anywhere in the folder, failed save or not.
    void checkFolder() const {
        GetParam().check(folder_);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        }
    }

    TemporaryFolder temporary_folder_;
    const std::filesystem::path folder_ = temporary_folder_.path();
};

inline std::string SaveTargetName(const ::testing::TestParamInfo<SaveTarget>& info) {
    return info.param.name;
}

}  // namespace talverk::testing_support
