#include "reader/keyboard_line_watch.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/simulated_controller.hpp"
#include "emulator/simulated_frames.hpp"
#include "support/named_rows.hpp"

namespace talverk::reader {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using testing_support::PrintTo;

KeyboardLineWatch Watched(const std::vector<emulator::PortByte>& bytes) {
    KeyboardLineWatch line;
    for (const auto& [port, value] : bytes) {
        line.observe(port, value);
    }
    return line;
}

// The bytes on the data port, as a transfer sends them to the reader.
std::vector<emulator::PortByte> ToReader(const emulator::Bytes& bytes) {
    std::vector<emulator::PortByte> line;
    for (const std::uint8_t byte : bytes) {
        line.emplace_back(link::kDataPort, byte);
    }
    return line;
}

std::vector<emulator::PortByte> Then(std::vector<emulator::PortByte> first,
                                     const std::vector<emulator::PortByte>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

const emulator::Bytes kWriteFrame = emulator::WriteFrame(emulator::Descending());

const std::vector<emulator::PortByte> kSettingModeTaken = {
    {0x64, 0xA7}, {0x60, 0xC3}, {0x60, 0xC3}, {0x60, 0xC7}, {0x64, 0x60}, {0x60, 0x24}};

struct LineRow {
    std::string name;
    std::vector<emulator::PortByte> bytes;
    bool settingMode;
    bool commandByteNext;
    // What LineEnding sends for this line alone.
    emulator::Bytes ending;
};

class KeyboardLineWatchTest : public ::testing::TestWithParam<LineRow> {};

TEST_P(KeyboardLineWatchTest, TellsWhereTheReaderWasLeft) {
    const KeyboardLineWatch line = Watched(GetParam().bytes);

    EXPECT_EQ(line.settingModeMayBeOn(), GetParam().settingMode);
    EXPECT_EQ(line.commandByteNext(), GetParam().commandByteNext);
    EXPECT_EQ(line.unfinished(), !GetParam().ending.empty());
    EXPECT_EQ(line.atRest(),
              !GetParam().settingMode && !GetParam().commandByteNext && GetParam().ending.empty());
    const std::vector<std::uint8_t> ending = LineEnding({&line, 1});
    EXPECT_THAT(ending, ElementsAreArray(GetParam().ending));

    // The simulated reader, told the same and then the ending, is out of any frame: a reset frame
    // after it resets it. As in the hand-back, a command first cancels a command byte announced.
    emulator::SimulatedController controller(emulator::Descending());
    controller.open();
    std::vector<emulator::PortByte> handBack = line.commandByteNext()
                                                   ? std::vector<emulator::PortByte>{{0x64, 0xA7}}
                                                   : std::vector<emulator::PortByte>{};
    for (const auto& [port, value] : Then(Then(Then(GetParam().bytes, handBack), ToReader(ending)),
                                          ToReader(emulator::kResetFrame))) {
        controller.writeByte(port, value);
    }
    EXPECT_FALSE(controller.reader().inSettingMode());
    EXPECT_EQ(controller.reader().eeprom(), emulator::Descending())
        << "no frame was taken for a write";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeyboardLineWatchTest,
    ::testing::Values(
        LineRow{"Nothing", {}, false, false, {}},
        LineRow{"SettingMode", kSettingModeTaken, true, false, {}},
        // 0x60 0xC3 after command 0x60 is a command byte, not setting mode.
        LineRow{"CommandByteC3", {{0x64, 0x60}, {0x60, 0xC3}}, false, false, {}},
        LineRow{"CommandByteAnnounced", {{0x60, 0xC3}, {0x64, 0x60}}, true, true, {}},
        LineRow{"ReaderReset",
                Then(kSettingModeTaken, ToReader(emulator::kResetFrame)),
                false,
                false,
                {}},
        LineRow{"ResetFrameWithAWrongCheckByte",
                Then(kSettingModeTaken, ToReader({0xC2, 0x10, 0x02, 0x5A, 0xA5, 0xEE})),
                true,
                false,
                {}},
        LineRow{"FrameHeader",
                Then(kSettingModeTaken, {{0x60, 0xC2}}),
                true,
                false,
                {0x00, 0x00, 0x01}},
        // Every byte of the reset frame is accounted for, the check byte too.
        LineRow{"ResetFrameWithoutItsCheckByte",
                Then(kSettingModeTaken, ToReader({0xC2, 0x10, 0x02, 0x5A, 0xA5})),
                true,
                false,
                {0x00}},
        LineRow{"CheckByteWouldBeZero",
                Then(kSettingModeTaken, ToReader({0xC2, 0x01, 0x01})),
                true,
                false,
                {0x00, 0x01}},
        LineRow{"HalfAWriteFrame",
                Then(kSettingModeTaken,
                     ToReader(emulator::Bytes(kWriteFrame.begin(), kWriteFrame.begin() + 67))),
                true, false, emulator::Bytes(65, 0x00)},
        // Outside setting mode the reader takes no frame, so 0xC2 starts none.
        LineRow{"HeaderOutsideSettingMode", {{0x60, 0xC2}, {0x60, 0x01}}, false, false, {}},
        LineRow{"LightsWithoutTheirMask", {{0x60, 0xED}}, false, false, {0x00}},
        LineRow{"KeyboardReset", {{0x60, 0xFF}, {0x60, 0xED}, {0x60, 0x02}}, false, false, {}}),
    [](const auto& info) { return info.param.name; });

TEST(LineEndingTest, EndsEveryCandidateWithACheckByteThatCannotMatch) {
    // Unsure whether the last data byte went out: the line is one byte further on, or not.
    const std::vector<emulator::PortByte> sure =
        Then(kSettingModeTaken, ToReader({0xC2, kWriteEepromCommand, 0x02, 0x7F}));
    const std::vector<KeyboardLineWatch> unsure = {
        Watched(sure), Watched(Then(sure, {{0x60, kWriteEepromCommand ^ 0x02 ^ 0x7F}}))};

    const std::vector<std::uint8_t> ending = LineEnding(unsure);

    // Where the last byte went out the first filler is its check byte, and must not match; where
    // it did not, the first filler is the last data byte and the second its check byte.
    EXPECT_THAT(ending, ElementsAreArray({0x01, 0x00}));
    for (const bool lastWentOut : {false, true}) {
        SCOPED_TRACE(lastWentOut);
        emulator::SimulatedController controller(emulator::Descending());
        controller.open();
        for (const auto& [port, value] :
             Then(Then(lastWentOut ? Then(sure, {{0x60, 0x7C}}) : sure, ToReader(ending)),
                  ToReader(emulator::kResetFrame))) {
            controller.writeByte(port, value);
        }
        EXPECT_FALSE(controller.reader().inSettingMode());
        EXPECT_EQ(controller.reader().eeprom(), emulator::Descending());
    }
    EXPECT_THAT(LineEnding(std::vector<KeyboardLineWatch>(2)), IsEmpty());
}

}  // namespace
}  // namespace talverk::reader
