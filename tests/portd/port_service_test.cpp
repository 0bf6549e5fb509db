#include "portd/port_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "emulator/fault_injecting_port_driver.hpp"
#include "emulator/simulated_controller.hpp"
#include "emulator/simulated_frames.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/default_image.hpp"
#include "portd/serve_client.hpp"
#include "ports/hardware_port_driver.hpp"
#include "ports/sysfs_tree.hpp"
#include "support/named_rows.hpp"
#include "support/temporary_folder.hpp"
#include "support/transfer_endings.hpp"
#include "sys/fd_io.hpp"

namespace talverk::portd {
namespace {

namespace fs = std::filesystem;
using emulator::PortByte;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using testing_support::PrintTo;

// A fresh service over a fresh simulated reader. The service is built last because it is given the
// controller and the pump. The reader's memory starts as Descending(), so a test can tell whether
// a frame changed it.
struct SimulatedService {
    events::VirtualClockPump pump;
    emulator::SimulatedController controller{emulator::Descending()};
    PortService service{controller, pump};

    // Brings the service to a starting state. Matching just the start lets reads through as well,
    // whose answers carry a value, as in "ok 00".
    void Run(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            EXPECT_THAT(service.handle(line), StartsWith("ok"));
        }
    }
};

TEST(PortServiceTest, ServesTheControllerAndRefusesTheRest) {
    SimulatedService s;
    // The steps form one conversation on one service, so their order counts: the write needs begin
    // before it, and the status goes from 00 to 01 because C3 left an answer, FE, waiting to be
    // read. The trailing space alone makes "write 64 A7 " malformed.
    const struct {
        const char* request;
        const char* response;
    } exchange[] = {
        {"open", "ok"},
        {"read 64", "ok 00"},
        {"read 61", "refused port 61 is not served; only 60 and 64"},
        {"write 80 01", "refused port 80 is not served; only 60 and 64"},
        {"write 64 A7 ", "refused malformed request"},
        {"begin", "ok"},
        {"write 60 C3", "ok"},
        {"read 64", "ok 01"},
        {"read 60", "ok FE"},
        {"end", "ok"},
        {"close", "ok"},
    };
    for (const auto& step : exchange) {
        SCOPED_TRACE(step.request);
        EXPECT_EQ(s.service.handle(step.request), step.response);
    }
    // Compared before finish(), which writes bytes of its own; the refused writes must have left
    // no trace here.
    EXPECT_THAT(s.controller.writtenBytes(), ElementsAre(PortByte{0x60, 0xC3}));
    // The client did send end and close, yet C3 was not followed by a reset, so finish() still has
    // work to do.
    EXPECT_EQ(s.service.finish(), PortService::Finish::kHandedBack)
        << "the reader was left in setting mode";
    EXPECT_FALSE(s.controller.reader().inSettingMode());
}

// A controller that takes no byte any more: the client's tail cannot run, and the helper must not
// say that it did.
TEST(PortServiceTest, AHandBackThatFailsIsToldAsFailed) {
    events::VirtualClockPump pump;
    emulator::SimulatedController controller{emulator::Descending()};
    emulator::PortFaultRates everyWriteFails;
    // A rate of 1.0 makes every write fail, while open and begin can still succeed; the service
    // thus has something to hand back and no means to do it.
    everyWriteFails[emulator::PortFault::kFailWrite] = 1.0;
    emulator::FaultInjectingPortDriver driver(controller, 1, everyWriteFails);
    int requests[2];
    int responses[2];
    ASSERT_EQ(::pipe(requests), 0);
    ASSERT_EQ(::pipe(responses), 0);
    // Both requests go into the pipe and its write end is closed before Serve runs. Serve then
    // reads them and meets the end of input, so one thread is enough.
    ASSERT_TRUE(sys::WriteFully(requests[1], "open\nbegin\n"));
    ::close(requests[1]);

    // The read end of the responses stays open during the call, because writing to a pipe without
    // a reader raises SIGPIPE.
    const std::string notice = Serve(driver, pump, requests[0], responses[1]);

    ::close(requests[0]);
    ::close(responses[1]);
    ::close(responses[0]);
    EXPECT_THAT(notice, HasSubstr("handing it back failed"));
    EXPECT_THAT(notice, Not(HasSubstr("handed it back")));
}

// The bytes on the data port, as they go to the reader.
std::vector<PortByte> ToReader(const emulator::Bytes& bytes) {
    std::vector<PortByte> line;
    for (const std::uint8_t byte : bytes) {
        line.emplace_back(0x60, byte);
    }
    return line;
}

// Takes the first part by value, so joining onto a shared constant leaves that constant as it was.
std::vector<PortByte> Then(std::vector<PortByte> first, const std::vector<PortByte>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The requests that write `bytes` to the reader.
std::vector<std::string> Writes(const emulator::Bytes& bytes) {
    std::vector<std::string> requests;
    for (const std::uint8_t byte : bytes) {
        // "write 60 C3" is 11 characters and a terminator, which fits in 16. The padding to two
        // digits matters for small values: 5 becomes "write 60 05".
        char line[16];
        std::snprintf(line, sizeof line, "write 60 %02X", unsigned{byte});
        requests.emplace_back(line);
    }
    return requests;
}

const std::vector<PortByte> kControllerBack(testing_support::kHandBack.begin(),
                                            testing_support::kHandBack.end());
// Built from kControllerBack, so it has to stay below it: objects in one file are initialized in
// the order they are defined.
const std::vector<PortByte> kReaderReset = Then(ToReader(emulator::kResetFrame), kControllerBack);

// A transfer's opening, up to the command byte for the transfer.
const std::vector<std::string> kLineTaken = {"open",        "begin",       "write 64 A7",
                                             "write 60 C3", "write 60 C3", "write 60 C7",
                                             "write 64 60", "write 60 24"};
// 132 bytes: three of header, 128 of data and one check byte. The rows below cut it short to leave
// a client in the middle of a frame.
const emulator::Bytes kWriteFrame = emulator::WriteFrame(emulator::SimulatedReader::Eeprom{});

TEST(PortServiceTest, RefusesWhatNoTransferAsks) {
    const std::string kCommands = "is not served; only 20, 60, A7 and A8";
    // Each row runs its before lines, which must succeed, and then one request that must be
    // refused. The expected text leaves out the word "refused", which the loop puts in front.
    const struct {
        const char* name;
        std::vector<std::string> before;
        std::string request;
        std::string refusal;
    } rows[] = {
        {"begin before open", {}, "begin", "open comes first"},
        {"read before open", {}, "read 64", "open comes first"},
        {"end before open", {}, "end", "open comes first"},
        {"close before open", {}, "close", "open comes first"},
        {"begin after close", {"open", "close"}, "begin", "open comes first"},
        {"hand-back before open", {}, "handback", "open comes first"},
        {"second unsure byte", {"open", "maybe 60 C2"}, "maybe 60 10", "one unsure byte at most"},
        {"CPU reset line", {"open", "begin"}, "write 64 FE", "controller command FE " + kCommands},
        {"keystroke", {"open", "begin"}, "write 64 D2", "controller command D2 " + kCommands},
        {"byte to the mouse",
         {"open", "begin"},
         "write 64 D4",
         "controller command D4 " + kCommands},
        {"keyboard interface off",
         {"open", "begin"},
         "write 64 AD",
         "controller command AD " + kCommands},
        {"command byte outside exclusive use",
         {"open"},
         "write 64 60",
         "write outside begin and end"},
        {"reader byte outside exclusive use",
         {"open"},
         "write 60 C3",
         "write outside begin and end"},
        // The controller would take it as its command byte, interrupts and all.
        {"command byte after the end",
         {"open", "begin", "write 64 60", "end"},
         "write 60 00",
         "write outside begin and end"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new service for each row, so that an open or a begin from one cannot make the next
        // pass.
        SimulatedService s;
        s.Run(row.before);
        // The transcript records calls to the driver, opening and closing among them, so an
        // unchanged length rules out more than a stray written byte.
        const std::size_t calls = s.controller.transcript().size();

        EXPECT_EQ(s.service.handle(row.request), "refused " + row.refusal);

        EXPECT_EQ(s.controller.transcript().size(), calls) << "nothing reached the controller";
    }
}

struct LeftRow {
    // Used as the suffix of the test's name, so it must be unique and keep to letters, digits and
    // underscores.
    std::string name;
    std::vector<std::string> requests;  // before the client goes away
    // What the hand-back writes; empty when nothing was left taken.
    std::vector<PortByte> handBack;
};

class PortServiceHandBackTest : public ::testing::TestWithParam<LeftRow> {};

TEST_P(PortServiceHandBackTest, HandsBackWhatTheClientLeftTaken) {
    SimulatedService s;
    s.Run(GetParam().requests);
    // Marks where the client's own bytes stop, so that the comparison below sees just what
    // finish() added.
    const std::size_t clientBytes = s.controller.writtenBytes().size();

    // The expected result follows from the row: an empty hand-back means that nothing was left
    // taken.
    EXPECT_EQ(s.service.finish(), GetParam().handBack.empty() ? PortService::Finish::kNothingTaken
                                                              : PortService::Finish::kHandedBack);

    const std::vector<PortByte> written = s.controller.writtenBytes();
    EXPECT_THAT(std::vector<PortByte>(written.begin() + clientBytes, written.end()),
                ElementsAreArray(GetParam().handBack));
    EXPECT_FALSE(s.controller.reader().inSettingMode());
    EXPECT_TRUE(s.controller.reader().keyboardEnabled());
    // A write frame abandoned halfway must not alter the settings, so the memory is compared with
    // its starting contents in every row.
    EXPECT_EQ(s.controller.reader().eeprom(), emulator::Descending()) << "no frame was taken";
    // Rows without a hand-back may not have touched the command byte or the lights at all, so
    // these checks would not hold for them.
    if (!GetParam().handBack.empty()) {
        // Bit 0 of the command byte is the keyboard interrupt: set in 0x67, clear in 0x24 and
        // 0x20. Bit 5, which disables the mouse port, is set in 0x67 as well, so the A8 command
        // has to follow it to open the port.
        EXPECT_EQ(s.controller.commandByte(), 0x67);
        EXPECT_TRUE(s.controller.mousePortEnabled());
        EXPECT_EQ(s.controller.reader().lights(), 0x02);
        EXPECT_THAT(s.controller.operatingSystemBytes(), IsEmpty()) << "done under exclusive use";
    }
    EXPECT_FALSE(s.controller.exclusive());
    // Holds for NeverOpened too, where no request ran and the close can come from finish() alone.
    EXPECT_EQ(s.controller.transcript().back().op, emulator::DriverOp::kClose);
}

// The tail depends on where the client stopped. In the write frame, 40 of 132 bytes were sent, so
// 92 zeros complete it before the reset. Before the reset frame's check byte, a single 00 stands
// where ED was due, so that frame is dropped and sent again whole. With the command byte
// announced, A7 goes to port 64 first, so that the reset's C2 is not taken as the awaited value.
// After a lone ED, 00 fills in for the missing mask, and the lights are then set anew.
INSTANTIATE_TEST_SUITE_P(
    Clients, PortServiceHandBackTest,
    ::testing::Values(
        LeftRow{"ExclusiveUseHeld", {"open", "begin", "write 64 A7"}, kControllerBack},
        LeftRow{"TransferCommandByteLeftAfterTheEnd",
                {"open", "begin", "write 64 60", "write 60 24", "end"},
                kControllerBack},
        // Any command byte without the keyboard interrupt leaves the keyboard dead, not only 0x24.
        LeftRow{"CommandByteWithoutInterruptLeftAfterTheEnd",
                {"open", "begin", "write 64 60", "write 60 20", "end"},
                kControllerBack},
        LeftRow{"InSettingMode", kLineTaken, kReaderReset},
        LeftRow{"ClosedInSettingMode", Then(kLineTaken, {"close"}), kReaderReset},
        // The write frame is finished with zeros and a check byte that cannot match (the right one
        // would be 0x81), so the reader throws it away before it is reset.
        LeftRow{"InTheWriteFrame",
                Then(kLineTaken,
                     Writes(emulator::Bytes(kWriteFrame.begin(), kWriteFrame.begin() + 40))),
                Then(ToReader(emulator::Bytes(92, 0x00)), kReaderReset)},
        LeftRow{"BeforeTheResetFramesCheckByte",
                Then(kLineTaken, Writes({0xC2, 0x10, 0x02, 0x5A, 0xA5})),
                Then(ToReader({0x00}), kReaderReset)},
        // The command byte never came, so the controller would take the reset frame's header.
        LeftRow{"CommandByteAnnounced",
                {"open", "begin", "write 64 A7", "write 60 C3", "write 64 60"},
                Then({{0x64, 0xA7}}, kReaderReset)},
        LeftRow{"LightsWithoutTheirMask",
                Then(Then(kLineTaken, Writes(emulator::kResetFrame)),
                     {"write 64 60", "write 60 67", "write 64 A8", "write 60 FF", "write 60 ED"}),
                Then(ToReader({0x00}), kControllerBack)},
        LeftRow{"CommandByteRestored",
                Then(Then(kLineTaken, Writes(emulator::kResetFrame)),
                     {"write 64 60", "write 60 67", "end"}),
                {}},
        LeftRow{"Done", {"open", "begin", "write 64 A7", "end", "close"}, {}},
        LeftRow{"NeverOpened", {}, {}}),
    [](const auto& info) { return info.param.name; });

// The hardware backend on a plain file for the port device and a stand-in for sysfs.
class HardwareServiceTest : public testing_support::TemporaryFolderTest {
  protected:
    void SetUp() override {
        sysfs_.emplace(folder_ / "sys");
        sysfs_->addPort("serio0");
        // Offsets in the file are port numbers, so it has to reach beyond 0x64; 0x70 bytes cover
        // 0x00 to 0x6F. A status byte of zero reads as a controller with both buffers empty.
        std::ofstream(folder_ / "port", std::ios::binary) << std::string(0x70, '\0');
    }
    void TearDown() override { sysfs_.reset(); }

    ports::HardwarePaths Paths() const {
        return {folder_ / "port", folder_ / "lockdown", sysfs_->root()};
    }

    // Reads the file afresh at each call. A later write to a port replaces the earlier one at the
    // same offset, so a test sees the last byte written to each port and not the sequence.
    std::string Port() const {
        std::ifstream file(folder_ / "port", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::optional<ports::fakes::SysfsTree> sysfs_;
    events::VirtualClockPump pump_;
};

TEST_F(HardwareServiceTest, FailuresNameTheirCause) {
    {
        ports::HardwarePortDriver driver(
            {folder_ / "absent", folder_ / "lockdown", sysfs_->root()});
        PortService service(driver, pump_);
        EXPECT_EQ(service.handle("open"),
                  "fail Cannot reach the keyboard controller: " + (folder_ / "absent").string() +
                      " does not exist; use a kernel that provides it "
                      "(CONFIG_DEVPORT).");
    }
    {
        std::string port = Port();
        port[0x64] = static_cast<char>(0xFF);
        // The temporary stream is closed at the end of this statement, so the changed status is in
        // the file before the driver opens it. A status with every bit set is what an absent
        // controller reads as.
        std::ofstream(folder_ / "port", std::ios::binary) << port;
        ports::HardwarePortDriver driver(Paths());
        PortService service(driver, pump_);
        EXPECT_THAT(service.handle("open"), HasSubstr("(the status reads 0xFF)"));
    }
    {
        // Puts back the zero status; with the 0xFF left by the block above, open would fail before
        // begin was reached.
        std::ofstream(folder_ / "port", std::ios::binary) << std::string(0x70, '\0');
        sysfs_->refuseDrvctl("serio0");
        ports::HardwarePortDriver driver(Paths());
        PortService service(driver, pump_);
        EXPECT_EQ(service.handle("open"), "ok");
        EXPECT_THAT(service.handle("begin"),
                    HasSubstr("fail Cannot take the keyboard controller from the kernel"));
        // A begin that failed took nothing, so the client's departure must not set off a
        // hand-back.
        EXPECT_EQ(service.finish(), PortService::Finish::kNothingTaken);
    }
}

TEST_F(HardwareServiceTest, ClientGoneMidTransferGivesTheKernelItsPortsBack) {
    ports::HardwarePortDriver driver(Paths());
    PortService service(driver, pump_);
    // Stops after the transfer's command byte and without end, so both the controller and the
    // kernel's binding are left for finish() to restore.
    for (const char* request : {"open", "begin", "write 64 60", "write 60 24"}) {
        ASSERT_EQ(service.handle(request), "ok");
    }
    // Shows that begin did detach the port; without this the values checked after finish() would
    // prove less.
    EXPECT_EQ(sysfs_->attribute("serio0", "drvctl"), "none");

    EXPECT_EQ(service.finish(), PortService::Finish::kHandedBack);

    EXPECT_EQ(sysfs_->attribute("serio0", "bind_mode"), "auto");
    EXPECT_EQ(sysfs_->attribute("serio0", "drvctl"), "rescan");
    EXPECT_EQ(static_cast<std::uint8_t>(Port()[0x60]), 0x67) << "the command byte restored last";
    EXPECT_EQ(static_cast<std::uint8_t>(Port()[0x64]), 0xA8) << "the mouse port opened last";
}

TEST_F(HardwareServiceTest, FreshHelperGivesTheKernelThePortsADeadOneLeft) {
    // As a helper that died mid-transfer leaves the mouse port: unbound, in manual mode.
    sysfs_->addPort("serio1", "", "manual");
    // This service has not taken either port itself; it has to find and release what another
    // helper left behind.
    ports::HardwarePortDriver driver(Paths());
    PortService service(driver, pump_);

    // No begin comes from the client here: "sent" tells the new helper about a byte the dead one
    // had written, and "handback" asks for the restoring at once instead of when the client
    // leaves.
    for (const char* request : {"open", "sent 60 C3", "handback"}) {
        EXPECT_EQ(service.handle(request), "ok") << request;
    }

    // serio0 was still bound and serio1 was not; both must end in automatic mode with a rescan
    // requested.
    for (const char* port : {"serio0", "serio1"}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(sysfs_->attribute(port, "bind_mode"), "auto");
        EXPECT_EQ(sysfs_->attribute(port, "drvctl"), "rescan");
    }
    EXPECT_EQ(static_cast<std::uint8_t>(Port()[0x60]), 0x67) << "the command byte restored last";
    EXPECT_EQ(static_cast<std::uint8_t>(Port()[0x64]), 0xA8) << "the mouse port opened last";
    EXPECT_EQ(service.finish(), PortService::Finish::kNothingTaken) << "nothing left to hand back";
}

}  // namespace
}  // namespace talverk::portd
