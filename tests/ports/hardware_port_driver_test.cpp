/*
 * Runs a port driver against an ordinary file that plays the port device, with the file offset as
 * the port number, so a test can read back what was written and where. The fixture also builds a
 * sysfs tree and a lockdown path in the temporary folder and hands all of them to the driver as
 * its paths. Tests open the driver, read and write single bytes, take and end exclusive use, and
 * then look at the file and at the recorded order of writes. Others sort failed opens by errno and
 * lockdown text, or check that a test program dies before it opens the real device.
 */
#include "ports/hardware_port_driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ports/sysfs_tree.hpp"
#include "support/temporary_folder.hpp"

namespace talverk::ports {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every driver here works on files in a temporary folder; none ever opens the real port device.
class HardwarePortDriverTest : public testing_support::TemporaryFolderTest {
  protected:
    void SetUp() override {
        device_ = folder_ / "port";
        lockdown_ = folder_ / "lockdown";
        sysfs_.emplace(folder_ / "sys");
        // The file spans offsets 0x00 to 0x6F, so 0x60 and 0x64 both lie inside it. The XOR gives
        // every offset its own value, so a read from the wrong place shows: 0x60 holds 0xC5 and
        // 0x64 holds 0xC1.
        for (int offset = 0; offset < 0x70; ++offset) {
            original_.push_back(static_cast<char>(offset ^ 0xA5));
        }
        Write(device_, original_);
    }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed when the statement ends, and a
        // driver opened next finds the full content.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string DeviceContent() const {
        std::ifstream file(device_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Needs SetUp to have run, since sysfs_ is empty until then and is dereferenced here.
    HardwarePaths Paths() const { return {device_, lockdown_, sysfs_->root()}; }

    std::filesystem::path device_;
    std::filesystem::path lockdown_;
    std::optional<fakes::SysfsTree> sysfs_;
    // What the device file holds at the start; a test that expects no write to get through
    // compares the file with it.
    std::string original_;
};

TEST_F(HardwarePortDriverTest, PortNumberIsTheOffset) {
    HardwarePortDriver driver(Paths());
    ASSERT_TRUE(driver.open());

    EXPECT_EQ(driver.readByte(0x60), 0x60 ^ 0xA5);
    EXPECT_EQ(driver.readByte(0x64), 0x64 ^ 0xA5);
    EXPECT_TRUE(driver.writeByte(0x64, 0xD1));
    driver.close();

    // Comparing the whole file shows that only offset 0x64 changed and that the file did not grow.
    std::string expected = original_;
    expected[0x64] = static_cast<char>(0xD1);
    EXPECT_EQ(DeviceContent(), expected);
}

TEST_F(HardwarePortDriverTest, OtherPortsNeverReachTheDevice) {
    HardwarePortDriver driver(Paths());
    ASSERT_TRUE(driver.open());
    // The first four lie inside the 0x70-byte file, so a read passed on to it would return a byte
    // instead of nullopt. 0x70 is the first offset past its end, and a write passed on there would
    // lengthen the file.
    for (const std::uint16_t port : {0x00, 0x61, 0x63, 0x65, 0x70, 0x3F8}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(driver.readByte(port), std::nullopt);
        EXPECT_FALSE(driver.writeByte(port, 0xFF));
    }
    driver.close();
    EXPECT_EQ(DeviceContent(), original_);
}

TEST_F(HardwarePortDriverTest, AccessNeedsAnOpenDriver) {
    HardwarePortDriver driver(Paths());
    EXPECT_EQ(driver.readByte(0x60), std::nullopt);
    EXPECT_FALSE(driver.writeByte(0x60, 0x01));

    ASSERT_TRUE(driver.open());
    // Opening an open driver succeeds again and leaves it usable, as the read after it shows.
    EXPECT_TRUE(driver.open());
    EXPECT_EQ(driver.readByte(0x60), 0x60 ^ 0xA5);

    driver.close();
    EXPECT_EQ(driver.readByte(0x60), std::nullopt);
    EXPECT_FALSE(driver.writeByte(0x60, 0x01));
    EXPECT_EQ(DeviceContent(), original_);
}

TEST_F(HardwarePortDriverTest, FailedOpenNamesTheCause) {
    HardwarePortDriver missing({folder_ / "absent", lockdown_, sysfs_->root()});
    EXPECT_FALSE(missing.open());
    ASSERT_TRUE(missing.openFailure().has_value());
    EXPECT_EQ(missing.openFailure()->cause, OpenFailureCause::NoDevice);
    EXPECT_THAT(missing.failureMessage(), HasSubstr((folder_ / "absent").string()));

    // A folder cannot be opened for writing: a cause of no particular kind, told by its errno text.
    HardwarePortDriver folder({folder_, lockdown_, sysfs_->root()});
    EXPECT_FALSE(folder.open());
    // The errno is kept beside the cause, and the message takes its text from it.
    EXPECT_EQ(folder.openFailure(), (OpenFailure{OpenFailureCause::Other, EISDIR}));
    EXPECT_THAT(folder.failureMessage(), HasSubstr("Is a directory"));

    HardwarePortDriver present(Paths());
    EXPECT_TRUE(present.open());
    EXPECT_EQ(present.openFailure(), std::nullopt);
    EXPECT_EQ(present.failureMessage(), "");
}

TEST_F(HardwarePortDriverTest, NoControllerWhereTheStatusReadsFF) {
    // The usual content has 0xC1 at this offset, which is why the other tests get past this check.
    original_[0x64] = static_cast<char>(0xFF);
    Write(device_, original_);
    HardwarePortDriver driver(Paths());

    EXPECT_FALSE(driver.open());
    // The error is 0 because the device file itself opened; what was read from it made the open
    // fail.
    EXPECT_EQ(driver.openFailure(), (OpenFailure{OpenFailureCause::NoController, 0}));
    EXPECT_THAT(driver.failureMessage(), HasSubstr("status reads 0xFF"));
    EXPECT_EQ(driver.readByte(0x60), std::nullopt) << "the device is closed again";
}

// The port device is a plain file here, so each offset holds the last byte written to that port.
TEST_F(HardwarePortDriverTest, ExclusiveUseTakesThePortsAndKeepsInterruptsOff) {
    sysfs_->addPort("serio0");
    sysfs_->addPort("serio1", "psmouse");
    // Puts writes to the device file in the same list as the sysfs writes, under the name port, so
    // their order can be checked. Several bytes in a row show as one entry.
    sysfs_->watch(device_);
    HardwarePortDriver driver(Paths());
    ASSERT_TRUE(driver.open());
    const auto at = [this](std::uint16_t port) {
        // Without the unsigned cast a byte such as 0xC3 would be negative where char is signed,
        // and the comparisons would fail.
        return static_cast<std::uint8_t>(DeviceContent()[port]);
    };

    // Both serio ports are dealt with in sysfs before the first byte goes to the controller.
    ASSERT_TRUE(driver.beginExclusive());
    EXPECT_THAT(sysfs_->writes(), ElementsAre("serio0/bind_mode", "serio0/drvctl",
                                              "serio1/bind_mode", "serio1/drvctl", "port"));
    EXPECT_EQ(at(0x64), 0x60);
    EXPECT_EQ(at(0x60), 0x24) << "the transfer's command byte: no interrupts";

    // 0x60 sent to port 0x64 announces that the next data byte is the command byte, whose bits 0
    // and 1 enable interrupts. So 0x67 goes out as 0x64. The 0xC3 after it has both bits set too
    // but stays whole, because no 0x60 came before it.
    EXPECT_TRUE(driver.writeByte(0x64, 0x60));
    EXPECT_TRUE(driver.writeByte(0x60, 0x67));
    EXPECT_EQ(at(0x60), 0x64) << "a command byte goes out without its interrupt bits";
    EXPECT_TRUE(driver.writeByte(0x60, 0xC3));
    EXPECT_EQ(at(0x60), 0xC3) << "other bytes go out as they are";

    driver.endExclusive();
    // The list starts anew after each look at it, so the entries checked earlier are not here. The
    // order is reversed: the controller is written first, then the serio ports are given back.
    EXPECT_THAT(sysfs_->writes(), ElementsAre("port", "serio0/bind_mode", "serio0/drvctl",
                                              "serio1/bind_mode", "serio1/drvctl"));
    // The same value that was asked for above, now with its two interrupt bits.
    EXPECT_EQ(at(0x60), 0x67);
    EXPECT_EQ(at(0x64), 0xA8) << "the mouse port open again";
    EXPECT_EQ(sysfs_->attribute("serio0", "drvctl"), "rescan");
    EXPECT_EQ(sysfs_->attribute("serio1", "bind_mode"), "auto");

    EXPECT_TRUE(driver.writeByte(0x64, 0x60));
    EXPECT_TRUE(driver.writeByte(0x60, 0x67));
    EXPECT_EQ(at(0x60), 0x67) << "after the end the bytes go out unchanged";
}

TEST_F(HardwarePortDriverTest, ExclusiveUseThatCannotBeHadTouchesNoPort) {
    sysfs_->addPort("serio0");
    sysfs_->refuseDrvctl("serio0");
    sysfs_->watch(device_);
    HardwarePortDriver driver(Paths());

    EXPECT_TRUE(driver.beginExclusive()) << "a closed driver has nothing to take";
    EXPECT_THAT(sysfs_->writes(), ElementsAre());

    ASSERT_TRUE(driver.open());
    EXPECT_FALSE(driver.beginExclusive());
    EXPECT_THAT(driver.failureMessage(), HasSubstr("serio0/drvctl"));
    EXPECT_THAT(sysfs_->writes(), Not(Contains("port")));
    // After a failed take the serio port must be left binding by itself, or it could stay without
    // its driver.
    EXPECT_EQ(sysfs_->attribute("serio0", "bind_mode"), "auto");
    driver.close();
    EXPECT_EQ(DeviceContent(), original_);
}

// One errno and lockdown text, with the cause they must give and a piece of the advice that must
// be shown.
struct ClassifyRow {
    int error;
    const char* lockdown;  // nullptr: no lockdown file
    OpenFailureCause cause;
    const char* advice;
};

TEST_F(HardwarePortDriverTest, RefusalUnderLockdownIsNotAPermissionProblem) {
    // Brackets mark the lockdown mode in force. Only EPERM and EACCES turn into KernelLockdown,
    // and only when the marked mode is not none; ENOENT and EBUSY keep their own cause under
    // [integrity]. An empty file counts as no lockdown.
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
        {EPERM, "", OpenFailureCause::PermissionDenied, "run as root"},
        {EBUSY, "none [integrity] confidentiality\n", OpenFailureCause::Other, "busy"},
    };
    for (const ClassifyRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.error) + " " + (row.lockdown ? row.lockdown : "-"));
        // Clears the file of the row before, which a nullptr row would otherwise still see.
        std::filesystem::remove(lockdown_);
        if (row.lockdown) {
            Write(lockdown_, row.lockdown);
        }
        const OpenFailure failure = ClassifyOpenFailure(row.error, lockdown_);
        EXPECT_EQ(failure, (OpenFailure{row.cause, row.error}));
        EXPECT_THAT(DescribeOpenFailure(failure, "/dev/port"), HasSubstr(row.advice));
    }
}

// Every test program stops before the backend opens the machine's port device, whatever path
// leads there. The dying child may open no file at all, so not even a missing guard could reach
// the device.
using HardwarePortDriverDeathTest = HardwarePortDriverTest;

TEST_F(HardwarePortDriverDeathTest, NoTestOpensTheRealPortDevice) {
    std::filesystem::create_symlink("/dev/port", folder_ / "port-link");
    std::filesystem::create_directory_symlink("/dev", folder_ / "dev-link");
    // The default path, a path with dot segments, a link to the device and a link to its folder.
    // Comparing path strings alone would miss the last three.
    const std::filesystem::path routes[] = {
        HardwarePaths{}.device,
        "/dev/../dev/./port",
        folder_ / "port-link",
        folder_ / "dev-link" / "port",
    };
    const auto openWithoutFiles = [this](const std::filesystem::path& device) {
        HardwarePortDriver driver({device, lockdown_, sysfs_->root()});
        // EXPECT_DEATH runs this in a child process, so the limit does not reach the other tests.
        // With a limit of zero an open would merely fail and the child would live on, which fails
        // the test.
        const rlimit noFiles{0, 0};
        ::setrlimit(RLIMIT_NOFILE, &noFiles);
        driver.open();
    };
    for (const std::filesystem::path& route : routes) {
        SCOPED_TRACE(route);
        EXPECT_DEATH(openWithoutFiles(route),
                     "Test stopped before opening .*: it leads to this machine's real I/O ports");
    }
}

}  // namespace
}  // namespace talverk::ports
