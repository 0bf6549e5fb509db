/*
 * Drives a simulated reader one byte at a time and compares both its answers and its visible state
 * with what is expected. The fixture starts each test with a fresh reader holding an all-zero
 * image, and its send helper gathers the replies into one byte string. Frames are only answered in
 * setting mode, so tests that exchange them send 0xC3 first. Mode, keyboard state, lights and
 * image persist between sends within one test.
 */
#include "emulator/simulated_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "emulator/simulated_frames.hpp"

namespace talverk::emulator {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

TEST(ComputeCheckByteTest, FoldsCommandLengthAndData) {
    // Only command and length are given; the other 128 elements are zero and change nothing in an
    // XOR, which leaves 0x01 ^ 0x80 = 0x81.
    constexpr std::array<std::uint8_t, 130> kZeroImageWrite{reader::kWriteEepromCommand,
                                                            reader::kEepromLength};
    static_assert(reader::ComputeCheckByte(kZeroImageWrite) == 0x81);
    // Leaves out the header and the trailing check byte: 0x02 ^ 0x00 = 0x02, which is the
    // request's own last byte.
    EXPECT_EQ(reader::ComputeCheckByte(std::span(kReadRequest).subspan(1, 2)), 0x02);
    // 0x5A ^ 0xA5 is 0xFF and 0x10 ^ 0x02 is 0x12, so the result is 0x12 ^ 0xFF = 0xED, again the
    // frame's last byte.
    EXPECT_EQ(reader::ComputeCheckByte(std::span(kResetFrame).subspan(1, 4)), 0xED);
    EXPECT_EQ(reader::ComputeCheckByte({}), 0x00);
}

class SimulatedReaderTest : public ::testing::Test {
  protected:
    // Everything the reader sends back while it takes `bytes`.
    Bytes Send(const Bytes& bytes) {
        Bytes answer;
        for (const std::uint8_t byte : bytes) {
            // Bytes that complete nothing yield no reply and are skipped, so a whole frame can
            // come back as a single answer byte. Each byte gets default faults.
            if (const auto reply = reader_.receive(byte, SimulatedFaults{})) {
                answer.insert(answer.end(), reply->bytes.begin(), reply->bytes.end());
            }
        }
        return answer;
    }

    SimulatedReader reader_{SimulatedReader::Eeprom{}};
};

struct UnframedCase {
    std::string name;
    Bytes sent;
    Bytes answer;

    // Shows the case by its name rather than as raw bytes.
    friend void PrintTo(const UnframedCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedReaderUnframedTest : public SimulatedReaderTest,
                                    public ::testing::WithParamInterface<UnframedCase> {};

TEST_P(SimulatedReaderUnframedTest, AnswersInNormalMode) {
    EXPECT_THAT(Send(GetParam().sent), ElementsAreArray(GetParam().answer));
}

// Every case gets its own reader, still in normal mode. The name also becomes the test's suffix,
// so it must be unique and made of characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Requests, SimulatedReaderUnframedTest,
    ::testing::Values(UnframedCase{"SettingMode", {0xC3}, {0xFE}},
                      UnframedCase{"DisableKeyboard", {0xC7}, {0xFE}},
                      UnframedCase{"EnableKeyboard", {0xC8}, {0xFA}},
                      UnframedCase{"ResetKeyboard", {0xFF}, {0xFA, 0xAA}},
                      UnframedCase{"LightsAndMask", {0xED, 0x02}, {0xFA, 0xFA}},
                      UnframedCase{"FrameIgnoredOutsideSettingMode", kReadRequest, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SimulatedReaderTest, KeepsModeKeyboardAndLights) {
    Send({0xC3, 0xC7, 0xED, 0x02});
    EXPECT_TRUE(reader_.inSettingMode());
    EXPECT_FALSE(reader_.keyboardEnabled());
    EXPECT_EQ(reader_.lights(), 0x02);

    // The keyboard was disabled and setting mode entered above, so this one byte has to undo both.
    Send({0xFF});
    EXPECT_FALSE(reader_.inSettingMode());
    EXPECT_TRUE(reader_.keyboardEnabled());
}

TEST_F(SimulatedReaderTest, StoresWrittenImageAndReadsItBack) {
    const SimulatedReader::Eeprom image = Descending();
    Send({0xC3});

    // The image's bytes 0xFF, 0xED and 0xC3 are data inside the frame, not commands.
    EXPECT_THAT(Send(WriteFrame(image)), ElementsAreArray({reader::kAck}));
    EXPECT_EQ(reader_.eeprom(), image);
    // Had 0xED inside the image been taken as the lights command, the following 0xEC would have
    // become the mask and the lights would no longer be zero.
    EXPECT_EQ(reader_.lights(), 0x00);
    // The reader is still in setting mode after the write, so no second 0xC3 is needed. The
    // acknowledgement comes before the reply frame.
    EXPECT_THAT(Send(kReadRequest), ElementsAreArray(Concat({{reader::kAck}, ReplyFrame(image)})));
}

TEST_F(SimulatedReaderTest, ResetFrameEndsSettingMode) {
    // The keyboard is disabled first so that its being enabled afterwards can only come from the
    // reset.
    Send({0xC3, 0xC7});

    EXPECT_THAT(Send(kResetFrame), ElementsAreArray({reader::kResetDone}));
    EXPECT_FALSE(reader_.inSettingMode());
    EXPECT_TRUE(reader_.keyboardEnabled());
    EXPECT_THAT(Send(kReadRequest), IsEmpty());
}

TEST_F(SimulatedReaderTest, RefusesFramesItCannotTake) {
    Bytes badCheck = WriteFrame(Descending());
    // Flipping one bit guarantees a mismatch while the length and image stay valid.
    badCheck.back() ^= 0x01;
    const std::array<std::uint8_t, 64> half{};
    const struct {
        std::string name;
        Bytes frame;
    } cases[] = {
        {"write with a wrong check byte", badCheck},
        {"write of half an image", Frame(reader::kWriteEepromCommand, half)},
        {"read request with data", Frame(reader::kReadEepromCommand, Bytes{0x00})},
        {"reset without the confirmation", Frame(reader::kResetReaderCommand, Bytes{0xA5, 0x5A})},
        {"unknown command", Frame(0x33, Bytes{})},
    };
    Send({0xC3});
    // All cases share one reader, so each also shows that the refusal before it left the reader
    // ready for a new frame. Apart from the first, the frames carry a correct check byte and are
    // refused for their content.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(Send(c.frame), ElementsAreArray({reader::kNak}));
        EXPECT_EQ(reader_.eeprom(), SimulatedReader::Eeprom{});
        EXPECT_TRUE(reader_.inSettingMode());
    }
}

}  // namespace
}  // namespace talverk::emulator
