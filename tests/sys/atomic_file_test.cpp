#include "sys/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "support/byte_files.hpp"
#include "sys/error_text.hpp"

namespace talverk::sys {
namespace {

namespace fs = std::filesystem;
using testing_support::Counting;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using AtomicFileTest = testing_support::ScratchFolderTest;

TEST_F(AtomicFileTest, SaveReplacesALongerFileAndKeepsItsMode) {
    const fs::path path = dir_ / "reader.bin";
    WriteBytes(path, Counting(300));
    ::chmod(path.c_str(), 0640);

    ASSERT_EQ(WriteFileAtomically(path, Counting(128)), std::nullopt);

    EXPECT_EQ(ReadBytes(path), Counting(128));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"reader.bin"});
}

TEST_F(AtomicFileTest, NewFileGetsPermissionsFromTheUmask) {
    const mode_t saved = ::umask(022);
    const auto error = WriteFileAtomically(dir_ / "new.bin", Counting(128));
    ::umask(saved);

    ASSERT_EQ(error, std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat((dir_ / "new.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(AtomicFileTest, SaveThroughALinkUpdatesItsTargetAndKeepsTheLink) {
    WriteBytes(dir_ / "real.bin", Counting(300));
    fs::create_symlink("real.bin", dir_ / "link.bin");

    ASSERT_EQ(WriteFileAtomically(dir_ / "link.bin", Counting(128)), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin"));
    EXPECT_EQ(fs::file_size(dir_ / "real.bin"), 128u);
}

TEST_F(AtomicFileTest, FailedSaveReportsWhyAndLeavesEverythingAsItWas) {
    fs::create_directory(dir_ / "folder");
    WriteBytes(dir_ / "folder" / "inside.bin", Counting(5));
    WriteBytes(dir_ / "plain", Counting(7));
    const struct {
        fs::path path;
        int error;
    } cases[] = {
        {dir_ / "folder", EISDIR},
        {dir_ / "missing" / "reader.bin", ENOENT},
        {dir_ / "plain" / "reader.bin", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::set<std::string> before = Entries();

        EXPECT_EQ(WriteFileAtomically(c.path, Counting(128)), ErrorText(c.error));

        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(ReadBytes(dir_ / "folder" / "inside.bin"), Counting(5));
        EXPECT_EQ(ReadBytes(dir_ / "plain"), Counting(7));
    }
}

TEST_F(AtomicFileTest, ProtectedFileOrFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes through any permission";
    }
    const fs::path folder = dir_ / "folder";
    fs::create_directory(folder);
    const fs::path readOnlyFile = dir_ / "readonly.bin";
    const fs::path inReadOnlyFolder = folder / "reader.bin";
    WriteBytes(readOnlyFile, Counting(300));
    WriteBytes(inReadOnlyFolder, Counting(300));
    ::chmod(readOnlyFile.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);

    EXPECT_EQ(WriteFileAtomically(readOnlyFile, Counting(128)), ErrorText(EACCES));
    EXPECT_EQ(WriteFileAtomically(inReadOnlyFolder, Counting(128)), ErrorText(EACCES));

    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(readOnlyFile), Counting(300));
    EXPECT_EQ(ReadBytes(inReadOnlyFolder), Counting(300));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder", "readonly.bin"}));
}

}  // namespace
}  // namespace talverk::sys
