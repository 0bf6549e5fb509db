/*
 * Drives EepromTransfer's read and write through a simulated keyboard controller and reader on a
 * virtual clock, and compares the bytes sent, the panel texts, the button calls, the image and the
 * EEPROM with what is expected. CleanTransfer spells out the bytes of an undisturbed transfer, and
 * the fault table gives each failure its expected end state. Handlers posted on the pump run
 * inside the transfer's own waits, which is how the later tests edit the image or ask for a second
 * transfer midway. One Linux test runs a transfer on the hardware driver over plain files.
 */
#include "reader/eeprom_transfer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "emulator/simulated_frames.hpp"
#include "reader/reader_harness.hpp"
#ifndef _WIN32
#include "ports/hardware_port_driver.hpp"
#include "ports/sysfs_tree.hpp"
#include "support/temporary_folder.hpp"
#endif

namespace talverk::reader {
namespace {

using namespace std::chrono_literals;
using emulator::Bytes;
using emulator::DriverCall;
using emulator::DriverOp;
using emulator::PortByte;
using fakes::EditedImage;
using fakes::EepromOf;
using fakes::ReaderHarness;
using fakes::Transfer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::vector<PortByte> ToData(const Bytes& bytes) {
    std::vector<PortByte> sent;
    for (const std::uint8_t byte : bytes) {
        sent.emplace_back(link::kDataPort, byte);
    }
    return sent;
}

// The port has to travel with the byte, since 0x60 occurs in both roles: as a command on the
// status port and as the number of the data port.
PortByte ToCommand(std::uint8_t byte) {
    return {link::kStatusPort, byte};
}

// What a transfer puts on the wire around its frame when every device answers.
std::vector<PortByte> CleanTransfer(const Bytes& frame) {
    std::vector<PortByte> sent{ToCommand(0xA7)};
    const auto append = [&sent](const std::vector<PortByte>& more) {
        sent.insert(sent.end(), more.begin(), more.end());
    };
    append(ToData({0xC3, 0xC3, 0xC7}));
    // Taking the line: the mouse port is disabled again, 0x20 asks for the command byte, and 0x60
    // announces a new one, the 0x24 that follows as data. The old command byte is read, not
    // written, so it has no entry in this list.
    append({ToCommand(0xA7), ToCommand(0x20), ToCommand(0x60)});
    append(ToData({0x24}));
    append(ToData(frame));
    append(ToData(emulator::kResetFrame));
    // The hand-back: 0x67 replaces 0x24 as the command byte, 0xA8 enables the mouse port, 0xFF
    // resets the keyboard and 0xED 0x02 sets its lights. TransferFaultTest expects the same six
    // bytes last after a failure.
    append({ToCommand(0x60)});
    append(ToData({0x67}));
    append({ToCommand(0xA8)});
    append(ToData({0xFF, 0xED, 0x02}));
    return sent;
}

// The protocol's own pauses in a transfer with a reader that answers: 100, 100, setting mode
// 2 x 20, 100, 150 + 50 taking the line, 500, 150, 100 after the frame, 500 in the reset, 3000,
// 150 handing back, 100, 500 in the keyboard reset.
constexpr std::chrono::milliseconds kFixedPauses = 5540ms;

std::size_t Count(const std::vector<DriverCall>& calls, DriverOp op, std::uint16_t port) {
    return std::ranges::count_if(
        calls, [&](const DriverCall& call) { return call.op == op && call.port == port; });
}

TEST(EepromTransferTest, ReadPutsTheRequestOnTheWireAndTakesTheEeprom) {
    ReaderHarness h;
    image::ConfigImage expected = EditedImage();
    // Element kImageSize lies one past the bytes the EEPROM holds. The marker must survive, so a
    // read that replaced the whole array would fail.
    expected[image::kImageSize] = h.image[image::kImageSize] = 0x77;

    EXPECT_TRUE(h.transfer.ReadFromEeprom().succeeded);

    EXPECT_THAT(h.controller.writtenBytes(),
                ElementsAreArray(CleanTransfer(emulator::kReadRequest)));
    EXPECT_EQ(h.image, expected) << "the spare element is not the reader's";
    EXPECT_EQ(h.controller.reader().eeprom(), EepromOf(EditedImage()));
    EXPECT_THAT(h.window.calls, ElementsAre("DisableAllBtn", "ShowConfigImage", "EnableAllBtn"));
    // Exclusive use from before the first port access to after the last.
    EXPECT_EQ(h.controller.transcript()[1].op, DriverOp::kBeginExclusive);
    EXPECT_EQ(h.controller.transcript().back().op, DriverOp::kEndExclusive);
    EXPECT_THAT(h.controller.operatingSystemBytes(), IsEmpty());

    // Only the pauses and the poll passes take time. Every access but the direct read of the
    // command byte is polled once; after each acknowledgement of the lights bytes the 20 ms poll
    // time-out, four passes, is waited out for a byte more.
    const auto& calls = h.controller.transcript();
    const std::size_t passes = Count(calls, DriverOp::kRead, link::kStatusPort);
    // Each poll pass reads the status port once, so passes can be counted in the transcript. The 1
    // taken off is the unpolled read, and 2 * 4 stands for two time-outs of 20 ms at 5 ms a pass.
    EXPECT_EQ(passes, Count(calls, DriverOp::kWrite, link::kDataPort) +
                          Count(calls, DriverOp::kWrite, link::kStatusPort) +
                          Count(calls, DriverOp::kRead, link::kDataPort) - 1 + 2 * 4);
    // Pauses and passes must account for the whole run, so an added or dropped wait shows even
    // when no byte changes.
    EXPECT_EQ(h.pump.now(), kFixedPauses + 5ms * passes);
}

TEST(EepromTransferTest, WriteSendsThePreparedImageWithAFreshChecksum) {
    ReaderHarness h;
    // The cleared elements make the transfer compute the checksum anew. It has to do so after
    // ControlsToImage, whose hook changes element 6; a checksum taken earlier would not match the
    // expected image.
    h.image[126] = h.image[127] = 0;
    h.window.controlsToImage = [&h] { h.image[6] = 0x1C; };
    image::ConfigImage expected = image::FactoryImage();
    expected[6] = 0x1C;
    image::ComputeChecksum(expected);

    EXPECT_TRUE(h.transfer.WriteToEeprom().succeeded);

    EXPECT_THAT(h.controller.writtenBytes(),
                ElementsAreArray(CleanTransfer(emulator::WriteFrame(EepromOf(expected)))));
    EXPECT_EQ(h.controller.reader().eeprom(), EepromOf(expected));
    EXPECT_EQ(h.image, expected);
    EXPECT_THAT(h.window.calls, ElementsAre("PreWriteConsistency", "ControlsToImage",
                                            "DisableAllBtn", "EnableAllBtn"));
}

// One row of the fault table: what goes wrong, and the state to be found afterwards. The fields
// after driverWrites have defaults, so a row may stop there. Rows are filled in by position, so
// one that sets arrange has to give bytesRead and eepromWritten first.
struct FaultCase {
    std::string name;
    Transfer transfer;
    emulator::SimulatedFaults faults;
    // Status panel texts in order, a text repeated at once shown once.
    std::vector<std::string> status;
    std::string keyboard;  // the panel's final text
    std::string mouse;
    // Buttons disabled and enabled again.
    bool exchanged;
    // The driver writes, so the controller can be seen handed back.
    bool driverWrites;
    // Leading image bytes that now hold the reader's; after a write, whether the EEPROM took it.
    std::size_t bytesRead = 0;
    bool eepromWritten = false;
    std::function<void(ReaderHarness&)> arrange = nullptr;
};

// GoogleTest finds this through the argument's namespace and prints the row's name instead of its
// raw bytes.
void PrintTo(const FaultCase& row, std::ostream* os) {
    *os << row.name;
}

// Drops only equal neighbours: A, A, B, A becomes A, B, A. A text that comes back later, like
// kProgramError in the FailingWrites row, therefore still counts.
std::vector<std::string> Collapsed(const std::vector<std::string>& texts) {
    std::vector<std::string> collapsed;
    std::ranges::unique_copy(texts, std::back_inserter(collapsed));
    return collapsed;
}

// An empty list has no back(), so a panel that was never set reads as an empty text.
std::string Final(const std::vector<std::string>& texts) {
    return texts.empty() ? "" : texts.back();
}

class TransferFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TransferFaultTest, EndsWithPanelsButtonsAndControllerAsExpected) {
    const FaultCase& row = GetParam();
    ReaderHarness h(row.faults);
    if (row.arrange) {
        row.arrange(h);
    }
    // Copied after arrange, so that an EEPROM set by the row, as in WrongCheckByteAndChecksum,
    // counts as the starting state.
    const emulator::SimulatedReader::Eeprom before = h.controller.reader().eeprom();

    const TransferOutcome outcome = fakes::Run(h, row.transfer);

    EXPECT_TRUE(outcome.ran());
    EXPECT_THAT(Collapsed(h.panels.status), ElementsAreArray(row.status));
    EXPECT_EQ(outcome.message, Final(h.panels.status)) << "the transfer's word is the panel's";
    EXPECT_EQ(Final(h.panels.keyboard), row.keyboard);
    EXPECT_EQ(Final(h.panels.mouse), row.mouse);
    const auto buttons = std::ranges::count(h.window.calls, "DisableAllBtn") +
                         std::ranges::count(h.window.calls, "EnableAllBtn");
    EXPECT_EQ(buttons, row.exchanged ? 2 : 0);
    EXPECT_FALSE(h.transfer.running());

    EXPECT_FALSE(h.controller.exclusive());
    if (!row.driverWrites) {
        EXPECT_THAT(h.controller.writtenBytes(), IsEmpty());
    } else {
        const std::vector<PortByte> sent = h.controller.writtenBytes();
        // Ends the test here on a shorter list, where end() - 6 would point before its first
        // element.
        ASSERT_GE(sent.size(), 6u);
        EXPECT_THAT(std::vector(sent.end() - 6, sent.end()),
                    ElementsAre(ToCommand(0x60), PortByte{0x60, 0x67}, ToCommand(0xA8),
                                PortByte{0x60, 0xFF}, PortByte{0x60, 0xED}, PortByte{0x60, 0x02}));
        EXPECT_EQ(h.controller.commandByte(), 0x67);
        EXPECT_TRUE(h.controller.mousePortEnabled());
    }

    if (row.transfer == Transfer::kRead) {
        image::ConfigImage expected = image::FactoryImage();
        // The first bytesRead elements are the reader's and the rest stay the factory's. With
        // ShortReplyFrame's 64, elements 0 to 63 are replaced and 64 to 127 kept, a mixture that
        // explains its "EEPROM data error".
        std::copy_n(before.begin(), row.bytesRead, expected.begin());
        EXPECT_EQ(h.image, expected);
        EXPECT_EQ(h.controller.reader().eeprom(), before);
    } else {
        EXPECT_EQ(h.controller.reader().eeprom(), row.eepromWritten ? EepromOf(h.image) : before);
    }
}

const std::string kEmpty;
const std::string kProgramError = "Program error.";
const std::string kSettingModeOk = "Enter setting mode successfully";
const std::string kSettingModeFailed = "Enter setting mode failed";
const std::string kResponseOk = "Reader response OK";
const std::string kReceiving = "Receiving....";
const std::string kResetFail = "Reader reset fail";
const std::string kLineError = "Disable keyboard and mouse error";

// Lets a row set a fault by its field name in the middle of an initializer, with the other fields
// left at their defaults.
emulator::SimulatedFaults Faults(std::function<void(emulator::SimulatedFaults&)> set) {
    emulator::SimulatedFaults faults;
    set(faults);
    return faults;
}

// The exchanged flag is false in the rows that end before the line is taken, and the button count
// must then be 0; otherwise one disabling and one enabling make 2.
// ChecksumBrokenWhileTakingTheLine has it true, since the buttons are disabled there although no
// frame goes out.
INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaultTest,
    ::testing::Values(
        FaultCase{"CleanRead",
                  Transfer::kRead,
                  {},
                  {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "Read EEPROM OK"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  128},
        FaultCase{"CleanWrite",
                  Transfer::kWrite,
                  {},
                  {kEmpty, kSettingModeOk, "Downloading....", "Write EEPROM OK"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  0,
                  true},
        // The keyboard stays "Disable" from the failed attempt to enable it again.
        FaultCase{"NoAnswer",
                  Transfer::kRead,
                  Faults([](auto& f) { f.silent = true; }),
                  {kEmpty, kSettingModeFailed, kResetFail, kLineError},
                  "Disable",
                  "Enable",
                  false,
                  true},
        FaultCase{
            "NakRead",
            Transfer::kRead,
            Faults([](auto& f) { f.nakEveryFrame = true; }),
            {kEmpty, kSettingModeOk, "Reader response error", "Read EEPROM error", kResetFail},
            "Enable",
            "Enable",
            true,
            true},
        FaultCase{"NakWrite",
                  Transfer::kWrite,
                  Faults([](auto& f) { f.nakEveryFrame = true; }),
                  {kEmpty, kSettingModeOk, "Downloading....", "Write EEPROM error", kResetFail},
                  "Enable",
                  "Enable",
                  true,
                  true},
        // The data replace the image before the check byte is compared.
        FaultCase{
            "WrongCheckByte",
            Transfer::kRead,
            Faults([](auto& f) { f.corruptReplyCheck = true; }),
            {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "LRC error", "Read EEPROM error"},
            "Enable",
            "Enable",
            true,
            true,
            128},
        FaultCase{
            "WrongCheckByteAndChecksum",
            Transfer::kRead,
            Faults([](auto& f) { f.corruptReplyCheck = true; }),
            {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "LRC error", "Read EEPROM error",
             "EEPROM data error"},
            "Enable",
            "Enable",
            true,
            true,
            128,
            false,
            [](ReaderHarness& h) { h.controller.reader().setEeprom(emulator::Descending()); }},
        FaultCase{"ShortReplyFrame",
                  Transfer::kRead,
                  Faults([](auto& f) { f.replyLength = 0x40; }),
                  {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "Read EEPROM OK",
                   "EEPROM data error"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  64},
        // 255 data bytes: the longest frame, taken off the line whole, and none into the image.
        FaultCase{"ReplyFrameLongerThanTheImage",
                  Transfer::kRead,
                  Faults([](auto& f) { f.replyLength = 0xFF; }),
                  {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "Read EEPROM error"},
                  "Enable",
                  "Enable",
                  true,
                  true},
        FaultCase{"BytesBeforeTheReplyFrame",
                  Transfer::kRead,
                  Faults([](auto& f) {
                      // Three bytes arrive ahead of the reply frame and have to be skipped. If
                      // they were taken for its start, the 128 image bytes would not match the
                      // EEPROM.
                      f.beforeReplyFrame = {0x06, 0xFE, 0x21};
                  }),
                  {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "Read EEPROM OK"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  128},
        // Every access waits out the poll time-out and then goes ahead.
        FaultCase{"ControllerStuckBusy",
                  Transfer::kRead,
                  Faults([](auto& f) { f.stuckBusy = true; }),
                  {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "Read EEPROM OK"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  128},
        FaultCase{"FailingReads",
                  Transfer::kRead,
                  Faults([](auto& f) { f.failingReads = {emulator::CallFault{}}; }),
                  {kEmpty, kSettingModeFailed, kResetFail, kLineError},
                  "Disable",
                  "Enable",
                  false,
                  true},
        FaultCase{
            "FailingWrites",
            Transfer::kRead,
            Faults([](auto& f) { f.failingWrites = {emulator::CallFault{}}; }),
            {kEmpty, kProgramError, kSettingModeFailed, kProgramError, kLineError, kProgramError},
            "Disable",
            "",
            false,
            false},
        // Nothing is sent while the operating system's keyboard driver would take the replies.
        FaultCase{"ControllerCannotBeTaken",
                  Transfer::kWrite,
                  Faults([](auto& f) { f.exclusiveRefused = true; }),
                  {kProgramError},
                  "",
                  "",
                  false,
                  false},
        FaultCase{
            "DriverCannotBeOpened",
            Transfer::kWrite,
            Faults([](auto& f) { f.openFails = true; }),
            {kEmpty, kProgramError, kSettingModeFailed, kProgramError, kLineError, kProgramError},
            "Disable",
            "",
            false,
            false},
        // The second pass still runs and the reader is in setting mode, but the result is failure.
        FaultCase{"FirstSettingModeUnanswered",
                  Transfer::kRead,
                  Faults(
                      [](auto& f) {
                          // Just one of the two setting mode requests, the two 0xC3 in
                          // CleanTransfer, loses its reply. The reader still enters the mode, so
                          // the panel texts differ from CleanRead's only in kSettingModeFailed. In
                          // NoAnswer, where no request is answered, the line is not taken at all.
                          f.lostReplies = {{emulator::ReaderRequest::kSettingMode, {}, 1, 1}};
                      }),
                  {kEmpty, kSettingModeFailed, kResponseOk, kReceiving, "Read EEPROM OK"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  128},
        FaultCase{
            "ResetUnanswered",
            Transfer::kRead,
            Faults([](auto& f) { f.lostReplies = {{emulator::ReaderRequest::kResetReader}}; }),
            {kEmpty, kSettingModeOk, kResponseOk, kReceiving, "Read EEPROM OK", kResetFail},
            "Enable",
            "Enable",
            true,
            true,
            128},
        // Taking the line hands back what it took: command byte, keyboard, mouse port.
        FaultCase{"MousePortCannotBeDisabled",
                  Transfer::kRead,
                  Faults(
                      [](auto& f) {
                          // Fails only the 0xA7 command, while the empty CallFault in
                          // FailingWrites stops every write. CleanTransfer sends 0xA7 twice, hence
                          // kProgramError twice: the first failure does not keep the reader from
                          // entering setting mode, the second ends the attempt to take the line.
                          f.failingWrites = {{link::kStatusPort, 0xA7}};
                      }),
                  {kEmpty, kProgramError, kSettingModeOk, kProgramError, kLineError},
                  "Enable",
                  "Enable",
                  false,
                  true},
        // A setting changed while the line was being taken breaks the checksum: nothing is sent.
        FaultCase{"ChecksumBrokenWhileTakingTheLine",
                  Transfer::kWrite,
                  {},
                  {kEmpty, kSettingModeOk, "EEPROM data error"},
                  "Enable",
                  "Enable",
                  true,
                  true,
                  0,
                  false,
                  [](ReaderHarness& h) { h.pump.postAt(150ms, [&h] { h.image[2] ^= 0x08; }); }}),
    [](const auto& info) { return info.param.name; });

// Passes everything on but exclusive use, as a driver of old did.
class WithoutExclusiveUse final : public link::PortDriver {
  public:
    explicit WithoutExclusiveUse(link::PortDriver& inner) : inner_(inner) {}

    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    std::optional<std::uint8_t> readByte(std::uint16_t port) override {
        return inner_.readByte(port);
    }
    bool writeByte(std::uint16_t port, std::uint8_t value) override {
        return inner_.writeByte(port, value);
    }
    // Reports success without telling the inner driver, so the transfer goes on. Returning false
    // would end it before a byte is sent, as in ControllerCannotBeTaken.
    bool beginExclusive() override { return true; }
    void endExclusive() override {}

  private:
    link::PortDriver& inner_;
};

TEST(EepromTransferTest, WithoutExclusiveUseTheOperatingSystemTakesTheReplies) {
    events::VirtualClockPump pump;
    emulator::SimulatedController controller{EepromOf(EditedImage())};
    // The wrapper has to stand between the stack and the controller, so the parts are put together
    // by hand. Each is declared after the ones it is given and so is destroyed before them.
    WithoutExclusiveUse driver(controller);
    link::fakes::RecordingStatusPanels panels;
    TransferStack stack{driver, pump, panels};
    image::ConfigImage image = image::FactoryImage();
    fakes::RecordingWindow window;
    EepromTransfer transfer{stack, image, window};
    stack.ports().OpenPortDriver();

    transfer.ReadFromEeprom();

    // Every reply went to the operating system: setting mode twice, 0xC7, 0xC8 after the time-out,
    // the reader's reset, the keyboard's reset and lights. So the line was never taken; with
    // exclusive use the same transfer is ReadPutsTheRequestOnTheWireAndTakesTheEeprom.
    EXPECT_THAT(controller.operatingSystemBytes(),
                ElementsAre(0xFE, 0xFE, 0xFE, 0xFA, 0xFA, 0xFA, 0xAA, 0xFA, 0xFA));
    // None of the replies reached the transfer, so it gave up at taking the line, and the image
    // still holds the factory bytes.
    EXPECT_EQ(panels.status.back(), kLineError);
    EXPECT_EQ(image, image::FactoryImage());
}

// The hardware backend on a stand-in for /dev/port and sysfs: Linux only.
#ifndef _WIN32
TEST(EepromTransferTest, FailedTransferOnTheHardwareGivesTheKernelItsPortsBack) {
    namespace fs = std::filesystem;
    const testing_support::TemporaryFolder temporary;
    // The file made in this folder is 0x70 bytes long, so offsets 0x60 and 0x64, which stand for
    // the controller's two ports in /dev/port, both lie inside it.
    const fs::path folder = temporary.path();
    // A plain file for the port device: nothing answers, so the transfer fails.
    std::ofstream(folder / "port", std::ios::binary) << std::string(0x70, '\0');
    {
        ports::fakes::SysfsTree sysfs(folder / "sys");
        sysfs.addPort("serio0");
        sysfs.addPort("serio1", "psmouse");
        sysfs.watch(folder / "port");
        // This test creates no file at the lockdown path, and the driver must open all the same.
        ports::HardwarePortDriver driver({folder / "port", folder / "lockdown", sysfs.root()});
        events::VirtualClockPump pump;
        link::fakes::RecordingStatusPanels panels;
        TransferStack stack{driver, pump, panels};
        image::ConfigImage image = image::FactoryImage();
        fakes::RecordingWindow window;
        EepromTransfer transfer{stack, image, window};
        ASSERT_TRUE(stack.ports().OpenPortDriver());

        transfer.ReadFromEeprom();

        EXPECT_EQ(image, image::FactoryImage());
        // Both serio ports are taken before the first write to the port device and given back
        // after the last. A device write anywhere else would break the run and show as another
        // "port".
        EXPECT_THAT(sysfs.writes(),
                    ElementsAre("serio0/bind_mode", "serio0/drvctl", "serio1/bind_mode",
                                "serio1/drvctl", "port", "serio0/bind_mode", "serio0/drvctl",
                                "serio1/bind_mode", "serio1/drvctl"));
        for (const std::string port : {"serio0", "serio1"}) {
            SCOPED_TRACE(port);
            EXPECT_EQ(sysfs.attribute(port, "bind_mode"), "auto");
            EXPECT_EQ(sysfs.attribute(port, "drvctl"), "rescan");
        }
    }
}
#endif

// The checksum judges what the reader sent, not what a handler that ran during the reset's wait
// made of it.
TEST(EepromTransferTest, ReadJudgesTheChecksumAsTheBytesArrived) {
    ReaderHarness h;
    // The pauses before the 3000 ms wait add up to 1790 ms, with 5 ms more for each poll pass, so
    // 4000 ms falls inside that wait: the frame has arrived and the transfer has not ended.
    h.pump.postAt(4000ms, [&h] { h.image[50] ^= 0xFF; });

    const TransferOutcome outcome = h.transfer.ReadFromEeprom();

    // An edit made before the frame would have been overwritten by the arriving byte 50, so the
    // flipped value shows that it came late. The image no longer fits its checksum by then, yet
    // the outcome must still say that it held.
    EXPECT_EQ(h.image[50], EditedImage()[50] ^ 0xFF) << "the edit came after the frame";
    EXPECT_TRUE(outcome.checksumHolds);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(h.panels.status.back(), "Read EEPROM OK");
}

// A handler that runs inside the frame's waits may change the image; the reader gets the image
// whose checksum was verified, whole.
TEST(EepromTransferTest, EditDuringTheWriteFrameStaysOutOfIt) {
    ReaderHarness h;
    const image::ConfigImage verified = h.image;
    bool framing = false;
    // The pauses before the frame come to 1190 ms. The frame carries 128 image bytes and takes 5
    // ms a byte in poll passes alone, at least 640 ms, so 1500 ms falls within it. The handler
    // notes the panel text at that moment to confirm this.
    h.pump.postAt(1500ms, [&h, &framing] {
        framing = Final(h.panels.status) == "Downloading....";
        h.image[100] ^= 0xFF;
    });

    EXPECT_TRUE(h.transfer.WriteToEeprom().succeeded);

    // Without this check, a change in the timing could let the test pass with an edit that came
    // after the frame and tested nothing.
    ASSERT_TRUE(framing) << "the edit came while the frame went out";
    EXPECT_EQ(h.controller.reader().eeprom(), EepromOf(verified));
}

TEST(EepromTransferTest, RequestsWhileATransferRunsAreIgnored) {
    ReaderHarness h;
    std::vector<bool> started;
    std::vector<bool> running;
    // Called from the pump, inside the waits of the transfer already on its way. running() is
    // noted after the refused request, because that request must not clear the flag of the one
    // still going.
    const auto request = [&](TransferOutcome (EepromTransfer::*transfer)()) {
        started.push_back((h.transfer.*transfer)().ran());
        running.push_back(h.transfer.running());
    };
    // Before the buttons are disabled, and while the frame is exchanged.
    h.pump.postAt(150ms, [&] { request(&EepromTransfer::ReadFromEeprom); });
    h.pump.postAt(1500ms, [&] { request(&EepromTransfer::ReadFromEeprom); });
    h.pump.postAt(1600ms, [&] { request(&EepromTransfer::WriteToEeprom); });

    EXPECT_TRUE(h.transfer.ReadFromEeprom().succeeded);

    EXPECT_THAT(started, ElementsAre(false, false, false));
    EXPECT_THAT(running, ElementsAre(true, true, true));
    EXPECT_FALSE(h.transfer.running());
    EXPECT_EQ(h.image, EditedImage());
    // One clean transfer sends six commands: 0xA7 twice, 0x20, 0x60 twice and 0xA8. A request that
    // got through would add its own.
    EXPECT_EQ(Count(h.controller.transcript(), DriverOp::kWrite, link::kStatusPort), 6u)
        << "one transfer's controller commands only";
    EXPECT_TRUE(h.transfer.ReadFromEeprom().ran()) << "a transfer can run once the last has ended";
}

}  // namespace
}  // namespace talverk::reader
