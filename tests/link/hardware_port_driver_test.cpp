/*
 * Runs the port driver on an ordinary file that takes the place of the port device, with the port
 * number as the byte offset. The access tests open the driver, read or write through it, close it
 * and then compare the file's whole content with what is expected, so that a stray write shows.
 * The last tests turn a failed open into a cause and a message, from the errno value and the text
 * of a lockdown file.
 */
#include "link/hardware_port_driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace talverk::link {
namespace {

using ::testing::HasSubstr;

// Every driver here works on files in a temporary folder; none ever opens the real port device.
class HardwarePortDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "talverk-port-XXXXXX");
        // mkdtemp replaces the X's in place, which is why the pattern is a mutable string and
        // folder_ is taken from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        device_ = folder_ / "port";
        lockdown_ = folder_ / "lockdown";
        // Offsets 0x00 to 0x6F each get their own value, so a read from the wrong offset shows:
        // 0x60 holds 0xC5 and 0x64 holds 0xC1.
        for (int offset = 0; offset < 0x70; ++offset) {
            original_.push_back(static_cast<char>(offset ^ 0xA5));
        }
        Write(device_, original_);
    }

    void TearDown() override { std::filesystem::remove_all(folder_); }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // on return.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string DeviceContent() const {
        std::ifstream file(device_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder_;
    std::filesystem::path device_;
    // Only a path: SetUp makes no file here, and a test that needs one writes it.
    std::filesystem::path lockdown_;
    std::string original_;
};

TEST_F(HardwarePortDriverTest, PortNumberIsTheOffset) {
    HardwarePortDriver driver(device_, lockdown_);
    ASSERT_TRUE(driver.open());

    EXPECT_EQ(driver.readByte(0x60), 0x60 ^ 0xA5);
    EXPECT_EQ(driver.readByte(0x64), 0x64 ^ 0xA5);
    EXPECT_TRUE(driver.writeByte(0x64, 0xD1));
    driver.close();

    std::string expected = original_;
    expected[0x64] = static_cast<char>(0xD1);
    EXPECT_EQ(DeviceContent(), expected);
}

TEST_F(HardwarePortDriverTest, OtherPortsNeverReachTheDevice) {
    HardwarePortDriver driver(device_, lockdown_);
    ASSERT_TRUE(driver.open());
    // The ports 0x00, 0x61, 0x63 and 0x65 lie inside the 0x70-byte file, so it is the driver that
    // refuses them and not the end of the file.
    for (const std::uint16_t port : {0x00, 0x61, 0x63, 0x65, 0x70, 0x3F8}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(driver.readByte(port), std::nullopt);
        EXPECT_FALSE(driver.writeByte(port, 0xFF));
    }
    driver.close();
    EXPECT_EQ(DeviceContent(), original_);
}

TEST_F(HardwarePortDriverTest, AccessNeedsAnOpenDriver) {
    HardwarePortDriver driver(device_, lockdown_);
    EXPECT_EQ(driver.readByte(0x60), std::nullopt);
    EXPECT_FALSE(driver.writeByte(0x60, 0x01));

    ASSERT_TRUE(driver.open());
    // Opening a driver that is already open succeeds and leaves it usable.
    EXPECT_TRUE(driver.open());
    EXPECT_EQ(driver.readByte(0x60), 0x60 ^ 0xA5);

    driver.close();
    EXPECT_EQ(driver.readByte(0x60), std::nullopt);
    EXPECT_FALSE(driver.writeByte(0x60, 0x01));
    EXPECT_EQ(DeviceContent(), original_);
}

TEST_F(HardwarePortDriverTest, FailedOpenNamesTheCause) {
    HardwarePortDriver missing(folder_ / "absent", lockdown_);
    EXPECT_FALSE(missing.open());
    ASSERT_TRUE(missing.openFailure().has_value());
    EXPECT_EQ(missing.openFailure()->cause, OpenFailureCause::NoDevice);
    EXPECT_THAT(missing.openFailureMessage(), HasSubstr((folder_ / "absent").string()));

    // A folder cannot be opened for writing: a cause of no particular kind, told by its errno text.
    HardwarePortDriver folder(folder_, lockdown_);
    EXPECT_FALSE(folder.open());
    EXPECT_EQ(folder.openFailure(), (OpenFailure{OpenFailureCause::Other, EISDIR}));
    EXPECT_THAT(folder.openFailureMessage(), HasSubstr("Is a directory"));

    HardwarePortDriver present(device_, lockdown_);
    EXPECT_TRUE(present.open());
    EXPECT_EQ(present.openFailure(), std::nullopt);
    EXPECT_EQ(present.openFailureMessage(), "");
}

struct ClassifyRow {
    int error;
    const char* lockdown;  // nullptr: no lockdown file
    OpenFailureCause cause;
    const char* advice;
};

// The brackets mark the mode in force. It counts only for EPERM and EACCES: EPERM is a lockdown
// refusal under [integrity] but a permission problem under [none], while ENOENT and EBUSY keep
// their own causes.
TEST_F(HardwarePortDriverTest, RefusalUnderLockdownIsNotAPermissionProblem) {
    const ClassifyRow rows[] = {
        {ENOENT, nullptr, OpenFailureCause::NoDevice, "CONFIG_DEVPORT"},
        {ENOENT, "none [integrity] confidentiality\n", OpenFailureCause::NoDevice,
         "does not exist"},
        {EACCES, nullptr, OpenFailureCause::PermissionDenied, "run as root"},
        {EPERM, "[none] integrity confidentiality\n", OpenFailureCause::PermissionDenied,
         "run as root"},
        {EPERM, "none [integrity] confidentiality\n", OpenFailureCause::KernelLockdown,
         "boot without lockdown"},
        {EACCES, "none integrity [confidentiality]\n", OpenFailureCause::KernelLockdown,
         "boot without lockdown"},
        {EBUSY, "none [integrity] confidentiality\n", OpenFailureCause::Other, "busy"},
    };
    for (const ClassifyRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.error) + " " + (row.lockdown ? row.lockdown : "-"));
        // The file of the row before must go: the third row has none, and the [integrity] left by
        // the second would turn its EACCES into KernelLockdown.
        std::filesystem::remove(lockdown_);
        if (row.lockdown) {
            Write(lockdown_, row.lockdown);
        }
        const OpenFailure failure = ClassifyOpenFailure(row.error, lockdown_);
        EXPECT_EQ(failure, (OpenFailure{row.cause, row.error}));
        EXPECT_THAT(DescribeOpenFailure(failure, "/dev/port"), HasSubstr(row.advice));
    }
}

}  // namespace
}  // namespace talverk::link
