#include "portd/hand_back.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.hpp"
#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/settings_file.hpp"
#include "portd/in_process_helper.hpp"
#include "reader/keyboard_line_watch.hpp"
#include "reader/reader_wire.hpp"
#include "support/named_rows.hpp"
#include "support/temporary_folder.hpp"
#include "support/transfer_endings.hpp"

namespace talverk::portd {
namespace {

namespace fs = std::filesystem;
using fakes::InProcessHelper;
using Fate = InProcessHelper::Fate;
using ::testing::HasSubstr;

using testing_support::PrintTo;

enum class Transfer { kRead, kWrite };

enum class Kill {
    // SIGKILL to the client: its requests end there.
    kClient,
    // SIGTERM to the client's process group.
    kGroupTerminated,
    // SIGKILL to the helper before it reads the next request.
    kHelper,
    // SIGKILL to the helper once the controller took the request, before it answered.
    kHelperBeforeAnswering,
};

// A point of a transfer: right after the `occurrence`-th request `after` and then `more` further
// requests that start with `past`.
struct KillPoint {
    std::string name;
    std::string after;
    int occurrence = 1;
    std::string past{};
    int more = 0;
};

struct KillRow {
    std::string name;
    Transfer transfer;
    KillPoint point;
    Kill kill;
};

// The factory settings with another track order.
image::ConfigImage Edited() {
    image::ConfigImage image = image::FactoryImage();
    image[2] ^= 0x08;
    image::ComputeChecksum(image);
    return image;
}

// talverk-cli read or write on a reader behind helpers in this process, on the virtual clock.
class KillPointTest : public ::testing::TestWithParam<KillRow> {
  protected:
    void SetUp() override { ASSERT_FALSE(image::WriteSettingsFile(dir_ / "edited.bin", Edited())); }

    // The exit code; the output in `output_`. Every helper started is made by `start`.
    int Cli(Transfer transfer, ports::HelperStarter start) {
        events::VirtualClockPump pump;
        cli::TransferPlatform platform{.pump = &pump};
        platform.portHelper.start = std::move(start);
        platform.controllerLock = dir_ / "controller.lock";
        const std::vector<std::string> args =
            transfer == Transfer::kRead
                ? std::vector<std::string>{"talverk-cli", "read", dir_ / "out.bin"}
                : std::vector<std::string>{"talverk-cli", "write", dir_ / "edited.bin"};
        std::ostringstream out;
        const int exit = cli::RunCli(args, out, out, platform);
        output_ = out.str();
        return exit;
    }

    // Every request of the transfer when nothing goes wrong.
    std::vector<std::string> Requests(Transfer transfer) {
        emulator::SimulatedController controller(image::FactoryImage());
        std::vector<std::string> requests;
        EXPECT_EQ(
            Cli(transfer, [&] { return std::make_unique<InProcessHelper>(controller, &requests); }),
            cli::kExitOk)
            << output_;
        // The rows look for the file a read writes.
        fs::remove(dir_ / "out.bin");
        return requests;
    }

    // How many requests come before the kill; all of them when the point is not found.
    static std::size_t Before(const std::vector<std::string>& requests, const KillPoint& point) {
        auto at = requests.begin();
        const auto past = [&](auto matches, int count) {
            for (int seen = 0; seen < count && at != requests.end(); ++seen) {
                at = std::find_if(at, requests.end(), matches);
                at += at != requests.end() ? 1 : 0;
            }
        };
        past([&](const std::string& request) { return request == point.after; }, point.occurrence);
        past([&](const std::string& request) { return request.starts_with(point.past); },
             point.more);
        return static_cast<std::size_t>(at - requests.begin());
    }

    testing_support::TemporaryFolder temporary_folder_;
    const fs::path dir_ = temporary_folder_.path();
    std::string output_;
};

TEST_P(KillPointTest, ReaderAndKeyboardEndHandedBack) {
    const KillRow& row = GetParam();
    static std::map<Transfer, std::vector<std::string>> requests;
    if (!requests.contains(row.transfer)) {
        requests[row.transfer] = Requests(row.transfer);
    }
    const std::vector<std::string>& made = requests[row.transfer];
    const std::size_t before = Before(made, row.point);
    ASSERT_LT(before, made.size()) << "the transfers go on past the point";
    emulator::SimulatedController controller(image::FactoryImage());

    int exit = cli::kExitOk;
    switch (row.kill) {
        case Kill::kClient: {
            InProcessHelper helper(controller);
            for (std::size_t i = 0; i < before; ++i) {
                helper.send(made[i]);
                helper.receive();
            }
            break;
        }
        case Kill::kGroupTerminated:
            exit = Cli(row.transfer, [&] {
                return std::make_unique<InProcessHelper>(controller, nullptr,
                                                         Fate::kGroupTerminated, before - 1);
            });
            EXPECT_EQ(exit, 128 + SIGTERM) << "the transfer held the signal to its end";
            break;
        case Kill::kHelper:
        case Kill::kHelperBeforeAnswering: {
            int started = 0;
            exit = Cli(row.transfer, [&] {
                if (started++ > 0) {
                    return std::make_unique<InProcessHelper>(controller);
                }
                return row.kill == Kill::kHelper
                           ? std::make_unique<InProcessHelper>(controller, nullptr,
                                                               Fate::kDiesBefore, before)
                           : std::make_unique<InProcessHelper>(
                                 controller, nullptr, Fate::kDiesBeforeAnswering, before - 1);
            });
            EXPECT_EQ(started, 2) << "a fresh helper was asked to hand back";
            EXPECT_THAT(output_, HasSubstr("a fresh one handed the keyboard and mouse back"));
            break;
        }
    }

    EXPECT_FALSE(controller.reader().inSettingMode());
    EXPECT_TRUE(controller.reader().keyboardEnabled());
    EXPECT_EQ(controller.commandByte(), 0x67);
    EXPECT_TRUE(controller.mousePortEnabled());
    EXPECT_TRUE(testing_support::EndsWithHandBack(controller.writtenBytes()))
        << "the keyboard reset and its lights come last";
    EXPECT_FALSE(controller.exclusive()) << "the operating system has its ports back";
    EXPECT_THAT(controller.operatingSystemBytes(), ::testing::IsEmpty())
        << "a byte left in the controller for the operating system";
    const emulator::SimulatedReader::Eeprom eeprom = controller.reader().eeprom();
    EXPECT_TRUE(eeprom == emulator::EepromOf(image::FactoryImage()) ||
                eeprom == emulator::EepromOf(Edited()))
        << "a write frame is taken whole or not at all";
    if (row.transfer == Transfer::kRead && row.kill != Kill::kClient) {
        EXPECT_EQ(fs::exists(dir_ / "out.bin"), exit == cli::kExitOk)
            << "the file is written only by a read that finished";
    }
}

const std::vector<KillPoint> kReadPoints = {
    {"ExclusiveUseBegun", "begin"},
    {"MousePortOff", "write 64 A7"},
    {"FirstSettingMode", "write 60 C3"},
    {"SecondSettingMode", "write 60 C3", 2},
    {"KeyboardLineOff", "write 60 C7"},
    {"TransferCommandByteAnnounced", "write 64 60"},
    {"TransferCommandByte", "write 60 24"},
    {"ReadRequestHeader", "write 60 C2"},
    {"InTheReplyFrame", "write 60 C2", 1, "read 60", 60},
    {"ResetFrameHeader", "write 60 C2", 2},
    {"InTheResetFrame", "write 60 5A"},
    {"CommandByteRestored", "write 60 67"},
    {"KeyboardReset", "write 60 FF"},
    {"LightsWithoutTheirMask", "write 60 ED", 2},
};

// The write frame carries image bytes that are also commands, so what follows it is counted.
const std::vector<KillPoint> kWritePoints = {
    {"ExclusiveUseBegun", "begin"},
    {"SecondSettingMode", "write 60 C3", 2},
    {"KeyboardLineOff", "write 60 C7"},
    {"TransferCommandByte", "write 60 24"},
    {"WriteFrameHeader", "write 60 C2"},
    {"WriteFrameLength", "write 60 C2", 1, "write", 2},
    {"InTheWriteFrame", "write 60 C2", 1, "write", 60},
    {"BeforeTheWriteFramesCheckByte", "write 60 C2", 1, "write", 130},
    {"AfterTheWriteFrame", "write 60 C2", 1, "write", 131},
    {"ResetFrameHeader", "write 60 C2", 1, "write", 132},
    {"CommandByteRestored", "write 60 C2", 1, "write", 139},
    {"LightsWithoutTheirMask", "write 60 C2", 1, "write", 142},
    {"BetweenWriteAndReadBack", "end"},
    {"ReadingBack", "begin", 2, "write 60 C3", 1},
};

std::vector<KillRow> Rows() {
    const std::vector<std::pair<Kill, std::string>> kills = {
        {Kill::kClient, "ClientKilled"},
        {Kill::kGroupTerminated, "GroupTerminated"},
        {Kill::kHelper, "HelperKilled"},
        {Kill::kHelperBeforeAnswering, "HelperKilledBeforeAnswering"},
    };
    std::vector<KillRow> rows;
    for (const auto& [transfer, name, points] :
         {std::tuple{Transfer::kRead, "Read", &kReadPoints},
          std::tuple{Transfer::kWrite, "Write", &kWritePoints}}) {
        for (const KillPoint& point : *points) {
            for (const auto& [kill, killName] : kills) {
                rows.push_back({std::string(name) + point.name + killName, transfer, point, kill});
            }
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Transfers, KillPointTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

// A client that died half-way through a write frame: the hand-back ends the frame, and the reader
// refuses it. That answer is read before the reset frame goes out, or each of the reset frame's
// bytes would wait out a poll time-out behind it; and nothing is left in the controller for the
// operating system.
TEST(HandBackTest, TakesTheAnswerToTheFrameItEndsBeforeTheReset) {
    emulator::SimulatedController controller(image::FactoryImage());
    events::VirtualClockPump pump;
    reader::KeyboardLineWatch line;
    ASSERT_TRUE(controller.open());
    ASSERT_TRUE(controller.beginExclusive());
    const std::vector<std::uint8_t> cut = {
        reader::kSettingMode, reader::kFrameHeader, reader::kWriteEepromCommand, 0x80, 0x11, 0x22};
    for (const std::uint8_t byte : cut) {
        ASSERT_TRUE(controller.writeByte(link::kDataPort, byte));
        line.observe(link::kDataPort, byte);
    }
    const std::size_t cutAt = controller.transcript().size();

    EXPECT_TRUE(HandBack(controller, pump, {&line, 1}, Takeover::kHeld));

    const std::vector<emulator::DriverCall> after(controller.transcript().begin() + cutAt,
                                                  controller.transcript().end());
    const auto refusal = std::ranges::find(
        after,
        emulator::DriverCall{emulator::DriverOp::kRead, link::kDataPort, reader::kNak, true});
    const auto resetFrame =
        std::ranges::find(after, emulator::DriverCall{emulator::DriverOp::kWrite, link::kDataPort,
                                                      reader::kResetReaderCommand, true});
    ASSERT_NE(refusal, after.end()) << "the reader refused the ended frame";
    EXPECT_LT(refusal, resetFrame) << "its refusal is read before the reset frame";
    EXPECT_FALSE(controller.reader().inSettingMode());
    EXPECT_EQ(controller.reader().eeprom(), emulator::EepromOf(image::FactoryImage()));
    EXPECT_THAT(controller.operatingSystemBytes(), ::testing::IsEmpty());
}

struct ResultRow {
    std::string name;
    emulator::SimulatedFaults faults;
    bool handedBack;
};

// The hand-back fails when the controller could not be taken or any driver call failed, even one
// a retry made good; what the reader and keyboard answered does not count.
class HandBackResultTest : public ::testing::TestWithParam<ResultRow> {};

TEST_P(HandBackResultTest, SaysWhetherEveryAccessWentThrough) {
    const ResultRow& row = GetParam();
    emulator::SimulatedController controller(image::FactoryImage());
    controller.setFaults(row.faults);
    events::VirtualClockPump pump;
    // Setting mode was asked for, so the reader's reset frame goes out too.
    reader::KeyboardLineWatch line;
    line.observe(link::kDataPort, reader::kSettingMode);

    EXPECT_EQ(HandBack(controller, pump, {&line, 1}, Takeover::kBegin), row.handedBack);

    EXPECT_FALSE(controller.exclusive());
    if (!row.faults.exclusiveRefused) {
        EXPECT_EQ(controller.commandByte(), 0x67);
        EXPECT_TRUE(controller.mousePortEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HandBackResultTest,
    ::testing::Values(
        ResultRow{"Clean", {}, true}, ResultRow{"DevicesSilent", {.silent = true}, true},
        ResultRow{"ExclusiveUseRefused", {.exclusiveRefused = true}, false},
        ResultRow{"RetriedCommandByte", {.failingWrites = {{link::kDataPort, 0x67, 1, 1}}}, false},
        ResultRow{"RefusedResetFrameByte",
                  {.failingWrites = {{link::kDataPort, reader::kResetReaderCommand, 1, 1}}},
                  false},
        ResultRow{"FailedDataRead", {.failingReads = {{link::kDataPort, {}, 1, 1}}}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talverk::portd
