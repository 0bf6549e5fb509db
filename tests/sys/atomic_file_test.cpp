/*
 * Saves 128 bytes to paths in a scratch folder and checks what the call returned, what the file
 * then holds and which names the folder lists. Success is std::nullopt; a failure is the text
 * ErrorText gives for an error number, so expected values come from errno constants. Files to be
 * replaced start with 300 bytes, so a leftover tail or a half-done save shows up. Outside Windows
 * the mode is checked as well, and one test passes in owner and mode calls that fail on demand.
 */
#include "sys/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/byte_files.hpp"
#include "sys/error_text.hpp"
#ifndef _WIN32
#include "sys/posix/atomic_file_calls.hpp"
#endif

namespace talverk::sys {
namespace {

namespace fs = std::filesystem;
using testing_support::Counting;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using AtomicFileTest = testing_support::ScratchFolderTest;

TEST_F(AtomicFileTest, SaveReplacesALongerFileAndKeepsItsMode) {
    const fs::path path = folder_ / "reader.bin";
    WriteBytes(path, Counting(300));
#ifndef _WIN32
    ::chmod(path.c_str(), 0640);
#endif

    // The new data is shorter than the old on purpose: written over the start of the old file it
    // would leave 172 of the 300 bytes behind.
    ASSERT_EQ(WriteFileAtomically(path, Counting(128)), std::nullopt);

    EXPECT_EQ(ReadBytes(path), Counting(128));
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type that st_mode also carries. Under a umask of 022 a new file
    // would get 0644, so 0640 shows that the old mode was carried over.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
#endif
    EXPECT_EQ(Entries(), std::set<std::string>{"reader.bin"});
}

#ifndef _WIN32

TEST_F(AtomicFileTest, NewFileGetsPermissionsFromTheUmask) {
    // The umask belongs to the whole process, so it is put back before the first assertion; a
    // failed one returns at once and would leave 022 to later tests.
    const mode_t saved = ::umask(022);
    const auto error = WriteFileAtomically(folder_ / "new.bin", Counting(128));
    ::umask(saved);

    ASSERT_EQ(error, std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat((folder_ / "new.bin").c_str(), &status), 0);
    // 0666 without the bits of 022 is 0644. A file made with 0600 and never widened would fail
    // here.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

#endif

TEST_F(AtomicFileTest, SaveThroughALinkUpdatesItsTargetAndKeepsTheLink) {
    WriteBytes(folder_ / "real.bin", Counting(300));
    std::error_code error;
    // The link's text is relative, so it is resolved from the folder holding the link, not from
    // the working directory.
    fs::create_symlink("real.bin", folder_ / "link.bin", error);
#ifdef _WIN32
    if (error) {
        GTEST_SKIP() << "this user may not make symbolic links: " << error.message();
    }
#endif
    ASSERT_FALSE(error) << error.message();

    ASSERT_EQ(WriteFileAtomically(folder_ / "link.bin", Counting(128)), std::nullopt);

    // Replacing the name link.bin itself would leave a plain file here and real.bin at its 300
    // bytes.
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.bin"));
    EXPECT_EQ(fs::file_size(folder_ / "real.bin"), 128u);
}

TEST_F(AtomicFileTest, FailedSaveReportsWhyAndLeavesEverythingAsItWas) {
    fs::create_directory(folder_ / "folder");
    WriteBytes(folder_ / "folder" / "inside.bin", Counting(5));
    WriteBytes(folder_ / "plain", Counting(7));
    // Three obstacles: the target is a folder, its parent is absent, its parent is a plain file.
    const struct {
        fs::path path;
        int error;
    } cases[] = {
        {folder_ / "folder", EISDIR},
        {folder_ / "missing" / "reader.bin", ENOENT},
        {folder_ / "plain" / "reader.bin", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::set<std::string> before = Entries();

        EXPECT_EQ(WriteFileAtomically(c.path, Counting(128)), ErrorText(c.error));

        EXPECT_EQ(Entries(), before);
        // The bytes are compared too, since names alone would not show a file emptied or rewritten
        // in place.
        EXPECT_EQ(ReadBytes(folder_ / "folder" / "inside.bin"), Counting(5));
        EXPECT_EQ(ReadBytes(folder_ / "plain"), Counting(7));
    }
}

#ifdef _WIN32
// A file another program holds open without letting it be deleted cannot be replaced: the save
// says so, and leaves the file as it was and nothing beside it.
TEST_F(AtomicFileTest, FileHeldOpenElsewhereIsLeftAsItWas) {
    const fs::path path = folder_ / "reader.bin";
    WriteBytes(path, Counting(300));
    // This stream does the holding, so it stays open until the save has been tried.
    std::ifstream held(path, std::ios::binary);
    ASSERT_TRUE(held.is_open());

    EXPECT_NE(WriteFileAtomically(path, Counting(128)), std::nullopt);

    held.close();
    EXPECT_EQ(ReadBytes(path), Counting(300));
    EXPECT_EQ(Entries(), std::set<std::string>{"reader.bin"});
}
#else
TEST_F(AtomicFileTest, ProtectedFileOrFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes through any permission";
    }
    const fs::path folder = folder_ / "folder";
    fs::create_directory(folder);
    // The first file could still be replaced by a rename, which needs write permission on the
    // folder only, so EACCES for it means that the file's own mode counts too. The second is
    // writable, but its folder takes no new names.
    const fs::path readOnlyFile = folder_ / "readonly.bin";
    const fs::path inReadOnlyFolder = folder / "reader.bin";
    WriteBytes(readOnlyFile, Counting(300));
    WriteBytes(inReadOnlyFolder, Counting(300));
    ::chmod(readOnlyFile.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);

    // These checks don't stop the test, so the folder becomes writable again even after a failure;
    // otherwise its contents could not be removed.
    EXPECT_EQ(WriteFileAtomically(readOnlyFile, Counting(128)), ErrorText(EACCES));
    EXPECT_EQ(WriteFileAtomically(inReadOnlyFolder, Counting(128)), ErrorText(EACCES));

    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(readOnlyFile), Counting(300));
    EXPECT_EQ(ReadBytes(inReadOnlyFolder), Counting(300));
    // One name in the subfolder means that no helper file was left beside reader.bin.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder", "readonly.bin"}));
}
#endif

#ifndef _WIN32
mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Calls that fail with `error`, the owner's always and the mode's when `mode` is set.
OwnerAndModeCalls Refusing(int error, bool mode) {
    // Starting from the system's calls keeps whatever is not replaced below working as usual.
    OwnerAndModeCalls calls = SystemOwnerAndModeCalls();
    calls.changeOwner = [error](int, uid_t, gid_t) {
        errno = error;
        return -1;
    };
    if (mode) {
        calls.changeMode = [error](int, mode_t) {
            errno = error;
            return -1;
        };
    }
    return calls;
}

// A file system without owners or modes refuses them, and the file is saved with what it gives
// every file; any other failure of the mode ends the save with the old file as it was.
TEST_F(AtomicFileTest, RefusedOwnerOrModeSavesAndOtherFailuresKeepTheOldFile) {
    // `mode` says whether the mode call fails along with the owner's, `saved` whether the save
    // must still go through.
    const struct {
        const char* name;
        int error;
        bool mode;
        bool saved;
    } rows[] = {
        {"owner refused", EPERM, false, true},
        {"mode not implemented (FUSE)", ENOSYS, true, true},
        {"mode not supported", EOPNOTSUPP, true, true},
        {"mode not permitted (FAT)", EPERM, true, true},
        {"mode I/O error", EIO, true, false},
        {"mode on a read-only file system", EROFS, true, false},
    };
    const fs::path path = folder_ / "reader.bin";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that saved leaves 128 bytes behind, so the old contents are written afresh for the
        // next one.
        WriteBytes(path, Counting(300));
        ::chmod(path.c_str(), 0604);

        const auto error = WriteFileAtomically(path, Counting(128), Refusing(row.error, row.mode));

        EXPECT_EQ(error, row.saved ? std::nullopt : std::optional(ErrorText(row.error)));
        EXPECT_EQ(ReadBytes(path), Counting(row.saved ? 128 : 300));
        // A failed save keeps the old file with its 0604, and a refused owner alone must not cost
        // the mode. When the mode call is refused and the save succeeds, the resulting mode is
        // left open.
        if (!row.saved || !row.mode) {
            EXPECT_EQ(ModeOf(path), 0604u);
        }
        EXPECT_EQ(Entries(), std::set<std::string>{"reader.bin"});
    }
}

#endif

}  // namespace
}  // namespace talverk::sys
