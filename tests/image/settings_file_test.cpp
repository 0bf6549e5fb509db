/*
 * Writes settings files in a scratch folder, reads them back and checks how unusable ones are
 * reported. ReadSettingsFile returns an outcome with the bytes, length and error text, and
 * ApplySettingsFile copies the bytes into an image only if that outcome is good. A file holds the
 * first 128 bytes of an image; the byte at kSpareIndex exists in memory only and must neither be
 * saved nor overwritten.
 */
#include "image/settings_file.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "support/byte_files.hpp"

namespace talverk::image {
namespace {

namespace fs = std::filesystem;

// Takes the expected wording from the standard library, because the message for an error number
// differs between platforms.
std::string Reason(int error) {
    return std::generic_category().message(error);
}

using testing_support::Bytes;
using testing_support::Counting;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using SettingsFileTest = testing_support::ScratchFolderTest;

struct SizeCase {
    std::size_t size;
    ReadOutcome outcome;
};

class ReadSizeTest : public SettingsFileTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(ReadSizeTest, OnlyExactly128BytesAreASettingsFile) {
    const SizeCase& c = GetParam();
    const fs::path path = folder_ / "reader.bin";
    WriteBytes(path, Counting(c.size));

    const SettingsFileRead read = ReadSettingsFile(path);

    EXPECT_EQ(read.outcome, c.outcome);
    // The length is the real file size even when the file is refused, so 300 bytes are reported as
    // 300 and not as the point where reading could have stopped.
    EXPECT_EQ(read.length, c.size);
    EXPECT_TRUE(read.error.empty());
    if (c.outcome == ReadOutcome::kOk) {
        EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), Counting(128).begin()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReadSizeTest,
    testing::Values(SizeCase{0, ReadOutcome::kTooShort}, SizeCase{1, ReadOutcome::kTooShort},
                    SizeCase{127, ReadOutcome::kTooShort}, SizeCase{128, ReadOutcome::kOk},
                    SizeCase{129, ReadOutcome::kTooLong}, SizeCase{300, ReadOutcome::kTooLong}),
    [](const testing::TestParamInfo<SizeCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique within the
        // suite; size 127 becomes "127Bytes".
        return std::to_string(info.param.size) + "Bytes";
    });

// The third path uses a plain file as if it were a folder. POSIX systems let a folder be opened
// for reading and fail only at the read with EISDIR, yet the outcome expected here is still
// kCannotOpen.
TEST_F(SettingsFileTest, PathsThatAreNoReadableFileNameTheirCause) {
    fs::create_directory(folder_ / "folder");
    WriteBytes(folder_ / "plain", Counting(128));
    const struct {
        fs::path path;
        int error;
    } cases[] = {
        {folder_ / "missing.bin", ENOENT},
        {folder_ / "folder", EISDIR},
        {folder_ / "plain" / "reader.bin", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SettingsFileRead read = ReadSettingsFile(c.path);
        EXPECT_EQ(read.outcome, ReadOutcome::kCannotOpen);
        EXPECT_EQ(read.error, Reason(c.error));
    }
}

#ifndef _WIN32
TEST_F(SettingsFileTest, FileWithoutReadPermissionCannotBeOpened) {
    // Permission bits do not stop root, so the read would succeed and the test would fail for no
    // fault of the code.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const fs::path path = folder_ / "locked.bin";
    WriteBytes(path, Counting(128));
    fs::permissions(path, fs::perms::none);

    const SettingsFileRead read = ReadSettingsFile(path);

    EXPECT_EQ(read.outcome, ReadOutcome::kCannotOpen);
    EXPECT_EQ(read.error, Reason(EACCES));
}
#endif

TEST_F(SettingsFileTest, ApplyFillsBytes0To127AndOnlyForASoundRead) {
    const fs::path good = folder_ / "good.bin";
    const fs::path shortFile = folder_ / "short.bin";
    WriteBytes(good, Counting(128));
    WriteBytes(shortFile, Counting(127));
    ConfigImage image;
    image.fill(0xEE);
    const ConfigImage before = image;

    // A refused read must leave the whole image as it was, not partly filled with the 127 bytes
    // that were there.
    EXPECT_FALSE(ApplySettingsFile(ReadSettingsFile(shortFile), image));
    EXPECT_EQ(image, before);

    EXPECT_TRUE(ApplySettingsFile(ReadSettingsFile(good), image));
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + kImageSize, Counting(128).begin()));
    EXPECT_EQ(image[kSpareIndex], 0xEE);
}

TEST_F(SettingsFileTest, SaveAndLoadCarryEveryByteIncludingTheReservedTail) {
    ConfigImage image = FactoryImage();
    for (std::size_t i = kReservedTailBegin; i < kReservedTailBegin + kReservedTailLength; ++i) {
        // Neighbouring bytes get different values, so a lost or shifted byte shows. The cast wraps
        // once i passes 95, where the sum is 0xFF.
        image[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    image[kSpareIndex] = 0x77;
    const fs::path first = folder_ / "first.bin";
    const fs::path second = folder_ / "second.bin";

    ASSERT_EQ(WriteSettingsFile(first, image), std::nullopt);
    EXPECT_EQ(fs::file_size(first), 128u);
    ConfigImage loaded{};
    ASSERT_TRUE(ApplySettingsFile(ReadSettingsFile(first), loaded));
    ASSERT_EQ(WriteSettingsFile(second, loaded), std::nullopt);

    EXPECT_TRUE(std::equal(loaded.begin(), loaded.begin() + kImageSize, image.begin()));
    // The first image held 0x77 here, but the file does not carry it, so the zero from the
    // initialisation of loaded remains.
    EXPECT_EQ(loaded[kSpareIndex], 0);
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

// Technicians name files after places and customers, in their own languages.
TEST_F(SettingsFileTest, NameInAnyScriptSavesAndLoads) {
    const fs::path path = folder_ / fs::path(u8"Kartenleser-Küche-æøå-日本.bin");
    ASSERT_EQ(WriteSettingsFile(path, FactoryImage()), std::nullopt);
    ConfigImage image = FactoryImage();
    // An XOR with a nonzero value is certain to change the byte, so loading the contents of the
    // first save would fail the comparison below.
    image[5] ^= 0x5A;

    // A second save replaces the first file.
    ASSERT_EQ(WriteSettingsFile(path, image), std::nullopt);
    ConfigImage loaded{};
    ASSERT_TRUE(ApplySettingsFile(ReadSettingsFile(path), loaded));

    EXPECT_TRUE(std::equal(loaded.begin(), loaded.begin() + kImageSize, image.begin()));
    const std::vector<fs::path> names(fs::directory_iterator(folder_), fs::directory_iterator{});
    ASSERT_EQ(names.size(), 1u) << "no temporary file is left";
    EXPECT_TRUE(names.front().filename() == path.filename());
}

}  // namespace
}  // namespace talverk::image
