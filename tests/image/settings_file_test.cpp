#include "image/settings_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace talverk::image {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

Bytes Counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    return bytes;
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SettingsFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "talverk-image-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr) << Reason(errno);
        dir_ = name;
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
};

struct SizeCase {
    std::size_t size;
    ReadOutcome outcome;
};

class ReadSizeTest : public SettingsFileTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(ReadSizeTest, OnlyExactly128BytesAreASettingsFile) {
    const SizeCase& c = GetParam();
    const fs::path path = dir_ / "reader.bin";
    WriteBytes(path, Counting(c.size));

    const SettingsFileRead read = ReadSettingsFile(path);

    EXPECT_EQ(read.outcome, c.outcome);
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
        return std::to_string(info.param.size) + "Bytes";
    });

TEST_F(SettingsFileTest, PathsThatAreNoReadableFileNameTheirCause) {
    fs::create_directory(dir_ / "folder");
    WriteBytes(dir_ / "plain", Counting(128));
    const struct {
        fs::path path;
        int error;
    } cases[] = {
        {dir_ / "missing.bin", ENOENT},
        {dir_ / "folder", EISDIR},
        {dir_ / "plain" / "reader.bin", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SettingsFileRead read = ReadSettingsFile(c.path);
        EXPECT_EQ(read.outcome, ReadOutcome::kCannotOpen);
        EXPECT_EQ(read.error, Reason(c.error));
    }
}

TEST_F(SettingsFileTest, FileWithoutReadPermissionCannotBeOpened) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const fs::path path = dir_ / "locked.bin";
    WriteBytes(path, Counting(128));
    fs::permissions(path, fs::perms::none);

    const SettingsFileRead read = ReadSettingsFile(path);

    EXPECT_EQ(read.outcome, ReadOutcome::kCannotOpen);
    EXPECT_EQ(read.error, Reason(EACCES));
}

TEST_F(SettingsFileTest, ApplyFillsBytes0To127AndOnlyForASoundRead) {
    const fs::path good = dir_ / "good.bin";
    const fs::path shortFile = dir_ / "short.bin";
    WriteBytes(good, Counting(128));
    WriteBytes(shortFile, Counting(127));
    ConfigImage image;
    image.fill(0xEE);
    const ConfigImage before = image;

    EXPECT_FALSE(ApplySettingsFile(ReadSettingsFile(shortFile), image));
    EXPECT_EQ(image, before);

    EXPECT_TRUE(ApplySettingsFile(ReadSettingsFile(good), image));
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + kImageSize, Counting(128).begin()));
    EXPECT_EQ(image[kSpareIndex], 0xEE);
}

TEST_F(SettingsFileTest, SaveAndLoadCarryEveryByteIncludingTheReservedTail) {
    ConfigImage image = FactoryImage();
    for (std::size_t i = kReservedTailBegin; i < kReservedTailBegin + kReservedTailLength; ++i) {
        image[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    image[kSpareIndex] = 0x77;
    const fs::path first = dir_ / "first.bin";
    const fs::path second = dir_ / "second.bin";

    ASSERT_EQ(WriteSettingsFile(first, image), std::nullopt);
    EXPECT_EQ(fs::file_size(first), 128u);
    ConfigImage loaded{};
    ASSERT_TRUE(ApplySettingsFile(ReadSettingsFile(first), loaded));
    ASSERT_EQ(WriteSettingsFile(second, loaded), std::nullopt);

    EXPECT_TRUE(std::equal(loaded.begin(), loaded.begin() + kImageSize, image.begin()));
    EXPECT_EQ(loaded[kSpareIndex], 0);
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

TEST_F(SettingsFileTest, SaveReplacesALongerFileAndKeepsItsMode) {
    const fs::path path = dir_ / "reader.bin";
    WriteBytes(path, Counting(300));
    ::chmod(path.c_str(), 0640);

    ASSERT_EQ(WriteSettingsFile(path, FactoryImage()), std::nullopt);

    EXPECT_EQ(ReadSettingsFile(path).outcome, ReadOutcome::kOk);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"reader.bin"});
}

TEST_F(SettingsFileTest, NewFileGetsPermissionsFromTheUmask) {
    const mode_t saved = ::umask(022);
    const auto error = WriteSettingsFile(dir_ / "new.bin", FactoryImage());
    ::umask(saved);

    ASSERT_EQ(error, std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat((dir_ / "new.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(SettingsFileTest, SaveThroughALinkUpdatesItsTargetAndKeepsTheLink) {
    WriteBytes(dir_ / "real.bin", Counting(300));
    fs::create_symlink("real.bin", dir_ / "link.bin");

    ASSERT_EQ(WriteSettingsFile(dir_ / "link.bin", FactoryImage()), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin"));
    EXPECT_EQ(fs::file_size(dir_ / "real.bin"), 128u);
}

TEST_F(SettingsFileTest, FailedSaveReportsWhyAndLeavesEverythingAsItWas) {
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

        EXPECT_EQ(WriteSettingsFile(c.path, FactoryImage()), Reason(c.error));

        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(ReadBytes(dir_ / "folder" / "inside.bin"), Counting(5));
        EXPECT_EQ(ReadBytes(dir_ / "plain"), Counting(7));
    }
}

TEST_F(SettingsFileTest, ProtectedFileOrFolderKeepsTheOldFile) {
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

    EXPECT_EQ(WriteSettingsFile(readOnlyFile, FactoryImage()), Reason(EACCES));
    EXPECT_EQ(WriteSettingsFile(inReadOnlyFolder, FactoryImage()), Reason(EACCES));

    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(readOnlyFile), Counting(300));
    EXPECT_EQ(ReadBytes(inReadOnlyFolder), Counting(300));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder", "readonly.bin"}));
}

}  // namespace
}  // namespace talverk::image
