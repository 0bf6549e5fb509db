/*
 * Asks whether two paths lead to one existing file, and what would stop files from being made in a
 * folder. The second answer is std::nullopt or the system's error text.
 */
#include "sys/path_checks.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "support/byte_files.hpp"
#include "sys/error_text.hpp"

namespace talverk::sys {
namespace {

namespace fs = std::filesystem;
using testing_support::Counting;
using testing_support::WriteBytes;
using PathChecksTest = testing_support::ScratchFolderTest;

TEST_F(PathChecksTest, OneFileHoweverItIsReached) {
    WriteBytes(folder_ / "a.bin", Counting(3));
    // The same bytes as a.bin, so a comparison by content would wrongly take the two for one file.
    WriteBytes(folder_ / "b.bin", Counting(3));
    fs::create_directory(folder_ / "sub");

    EXPECT_TRUE(SameExistingFile(folder_ / "a.bin", folder_ / "a.bin"));
    EXPECT_TRUE(SameExistingFile(folder_ / "a.bin", folder_ / "sub" / ".." / "a.bin"));
    EXPECT_FALSE(SameExistingFile(folder_ / "a.bin", folder_ / "b.bin")) << "alike, yet two";
    EXPECT_FALSE(SameExistingFile(folder_ / "new.bin", folder_ / "new.bin")) << "nothing yet";
    // Links that this system or user may not be able to make.
    std::error_code error;
    // Passing an error code keeps a refused link from throwing; its check is then left out.
    fs::create_hard_link(folder_ / "a.bin", folder_ / "hard.bin", error);
    if (!error) {
        EXPECT_TRUE(SameExistingFile(folder_ / "hard.bin", folder_ / "a.bin"));
    }
    fs::create_symlink("a.bin", folder_ / "link.bin", error);
    if (!error) {
        EXPECT_TRUE(SameExistingFile(folder_ / "link.bin", folder_ / "a.bin"));
    }
}

TEST_F(PathChecksTest, FilesCanBeMadeOnlyInAFolderThatIsThere) {
    WriteBytes(folder_ / "a.bin", Counting(3));

    EXPECT_EQ(CannotMakeFilesIn(folder_), std::nullopt);
    EXPECT_EQ(CannotMakeFilesIn(folder_ / "missing"), ErrorText(ENOENT));
    // A plain file in the folder's place must be told apart from nothing at all: ENOTDIR, not
    // ENOENT.
    EXPECT_EQ(CannotMakeFilesIn(folder_ / "a.bin"), ErrorText(ENOTDIR));
    EXPECT_EQ(Entries(), std::set<std::string>{"a.bin"}) << "asking made nothing";
}

}  // namespace
}  // namespace talverk::sys
