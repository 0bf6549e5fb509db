/*
 * Checks the simulated keyboard controller, and the reader behind it, from the host's side of the
 * two ports. Tests write commands and frames, then poll the status port and read the data port for
 * the answers, in single steps or as a complete transfer. Tables of faults make driver calls fail
 * or answers go missing or arrive damaged, and give the outcome expected for each. Beside the
 * bytes read, the tests look at the transcript of calls, the list of written bytes and the state
 * of the reader.
 */
#include "emulator/simulated_controller.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "emulator/simulated_frames.hpp"

namespace talverk::emulator {

// Has no default label, so compilers that check switches over enums can warn when an operation is
// added without a name.
static const char* OpName(DriverOp op) {
    switch (op) {
        case DriverOp::kOpen:
            return "open";
        case DriverOp::kClose:
            return "close";
        case DriverOp::kRead:
            return "read";
        case DriverOp::kWrite:
            return "write";
        case DriverOp::kBeginExclusive:
            return "begin exclusive";
        case DriverOp::kEndExclusive:
            return "end exclusive";
    }
    return "?";
}

// Found by argument-dependent lookup, so it sits in the namespace of DriverCall.
static void PrintTo(const DriverCall& call, std::ostream* os) {
    *os << OpName(call.op) << " port 0x" << std::hex << call.port << " value 0x" << int{call.value}
        << (call.ok ? " ok" : " failed");
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The tests talk to the controller as a transfer does: with exclusive use, so that the bytes for
// the host reach them rather than the operating system.
class SimulatedControllerTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running. Both calls also enter the transcript,
    // so they come first wherever a test compares it.
    void SetUp() override {
        ASSERT_TRUE(controller_.open());
        ASSERT_TRUE(controller_.beginExclusive());
    }

    void Write(std::uint16_t port, const Bytes& bytes) {
        for (const std::uint8_t byte : bytes) {
            EXPECT_TRUE(controller_.writeByte(port, byte));
        }
    }

    // Reads the data port for as long as the status says a byte waits.
    Bytes Drain() {
        // Ends on an empty queue or on the first failed read, and returns what arrived until then.
        // A failed read therefore shows up as a short answer, not as an endless loop.
        Bytes bytes;
        while (true) {
            const auto status = controller_.readByte(link::kStatusPort);
            if (!status || (*status & link::kOutputFull) == 0) {
                return bytes;
            }
            const auto byte = controller_.readByte(link::kDataPort);
            if (!byte) {
                return bytes;
            }
            bytes.push_back(*byte);
        }
    }

    // The reader starts with the contents of Descending(), which the read tests expect back.
    SimulatedController controller_{Descending()};
};

TEST_F(SimulatedControllerTest, RunsTheControllerCommands) {
    EXPECT_EQ(controller_.readByte(link::kStatusPort), 0x00);

    Write(link::kStatusPort, {0x20});
    EXPECT_EQ(controller_.readByte(link::kStatusPort), link::kOutputFull);
    EXPECT_EQ(controller_.readByte(link::kDataPort), 0x67);
    EXPECT_EQ(controller_.readByte(link::kDataPort), 0x67)
        << "an empty queue repeats the last byte";
    EXPECT_EQ(controller_.readByte(link::kStatusPort), 0x00);

    // The byte after 0x60 is the command byte, even one the reader would take as a command.
    Write(link::kStatusPort, {0x60});
    Write(link::kDataPort, {0xC3});
    EXPECT_EQ(controller_.commandByte(), 0xC3);
    EXPECT_FALSE(controller_.reader().inSettingMode());
    // With the command byte delivered, the same value now goes to the reader and switches it to
    // setting mode.
    Write(link::kDataPort, {0xC3});
    EXPECT_TRUE(controller_.reader().inSettingMode());

    Write(link::kStatusPort, {0xA7});
    EXPECT_FALSE(controller_.mousePortEnabled());
    Write(link::kStatusPort, {0xA8});
    EXPECT_TRUE(controller_.mousePortEnabled());
}

// One exchange: the bytes written to `port` and everything the host must be able to read
// afterwards. An empty answer demands that nothing waits.
struct Step {
    std::uint16_t port;
    Bytes sent;
    Bytes answer;
};

// A whole transfer as the program drives it, around one frame exchange.
std::vector<Step> Transfer(const Step& exchange) {
    return {
        {link::kStatusPort, {0xA7}, {}},
        {link::kDataPort, {0xC3}, {0xFE}},
        {link::kDataPort, {0xC3}, {0xFE}},
        {link::kDataPort, {0xC7}, {0xFE}},
        {link::kStatusPort, {0xA7}, {}},
        {link::kStatusPort, {0x20}, {0x67}},
        {link::kStatusPort, {0x60}, {}},
        {link::kDataPort, {0x24}, {}},
        exchange,
        {link::kDataPort, kResetFrame, {0xFA}},
        {link::kStatusPort, {0x60}, {}},
        {link::kDataPort, {0x67}, {}},
        {link::kStatusPort, {0xA8}, {}},
        {link::kDataPort, {0xFF}, {0xFA, 0xAA}},
        {link::kDataPort, {0xED}, {0xFA}},
        {link::kDataPort, {0x02}, {0xFA}},
    };
}

class SimulatedControllerTransferTest : public SimulatedControllerTest {
  protected:
    void Run(const std::vector<Step>& steps) {
        // Collects each byte together with its port, so that the final comparison covers the order
        // across both ports and not just within one.
        std::vector<PortByte> wire;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Steps count from 0, so the frame exchange handed to Transfer() is step 8.
            SCOPED_TRACE("step " + std::to_string(i));
            Write(steps[i].port, steps[i].sent);
            // Draining after each step ties an answer to the step that caused it; a late or
            // surplus byte fails here and does not slip into the next answer.
            EXPECT_THAT(Drain(), ElementsAreArray(steps[i].answer));
            for (const std::uint8_t byte : steps[i].sent) {
                wire.emplace_back(steps[i].port, byte);
            }
        }
        EXPECT_EQ(controller_.writtenBytes(), wire);
        // Step 7 set the command byte to 0x24, so 0x67 shows that the later steps restored it. The
        // checks after it do the same for the mouse port, the reader's mode and its lights.
        EXPECT_EQ(controller_.commandByte(), 0x67);
        EXPECT_TRUE(controller_.mousePortEnabled());
        EXPECT_FALSE(controller_.reader().inSettingMode());
        EXPECT_TRUE(controller_.reader().keyboardEnabled());
        EXPECT_EQ(controller_.reader().lights(), 0x02);
    }
};

TEST_F(SimulatedControllerTransferTest, WriteStoresTheImage) {
    SimulatedReader::Eeprom image{};
    image[0] = 0x11;
    // Marks the first and last of the 128 bytes, so that an image shifted or cut by one byte would
    // not compare equal.
    image[127] = 0x22;

    Run(Transfer({link::kDataPort, WriteFrame(image), {0x06}}));
    EXPECT_EQ(controller_.reader().eeprom(), image);
}

TEST_F(SimulatedControllerTransferTest, ReadSendsTheImage) {
    // The answer is the acknowledgement 0x06 followed by the reply frame. Comparing the EEPROM
    // afterwards shows that reading leaves it as it was.
    Run(Transfer({link::kDataPort, kReadRequest, Concat({{0x06}, ReplyFrame(Descending())})}));
    EXPECT_EQ(controller_.reader().eeprom(), Descending());
}

TEST_F(SimulatedControllerTest, RecordsEveryCallInOrder) {
    Write(link::kDataPort, {0xC3});
    controller_.readByte(link::kStatusPort);
    controller_.readByte(link::kDataPort);
    // Port 0x80 is neither the data port 0x60 nor the status port 0x64. The refused write is still
    // recorded, marked as failed, but is missing from writtenBytes().
    EXPECT_FALSE(controller_.writeByte(0x80, 0x01));
    // Closing while exclusive use is held gives that up first, so this one call leaves two
    // entries: end exclusive, then close.
    controller_.close();
    EXPECT_FALSE(controller_.readByte(link::kStatusPort));
    // The read after this line must leave no trace, which is why the expected list ends with the
    // failed read on the closed driver.
    controller_.setRecording(false);
    controller_.readByte(link::kStatusPort);

    EXPECT_THAT(controller_.transcript(),
                ElementsAre(DriverCall{DriverOp::kOpen, 0, 0, true},
                            DriverCall{DriverOp::kBeginExclusive, 0, 0, true},
                            DriverCall{DriverOp::kWrite, 0x60, 0xC3, true},
                            DriverCall{DriverOp::kRead, 0x64, 0x01, true},
                            DriverCall{DriverOp::kRead, 0x60, 0xFE, true},
                            DriverCall{DriverOp::kWrite, 0x80, 0x01, false},
                            DriverCall{DriverOp::kEndExclusive, 0, 0, true},
                            DriverCall{DriverOp::kClose, 0, 0, true},
                            DriverCall{DriverOp::kRead, 0x64, 0, false}));
    EXPECT_THAT(controller_.writtenBytes(), ElementsAre(PortByte{0x60, 0xC3}));
}

// The driver calls below, each shown in the expected outcome as + (done) or - (failed):
// open, begin exclusive use, write 0xA7, three writes 0xC8, write 0xC3, read the status, then four
// reads of the data port, which hold 0xFA, 0xFA, 0xFA, 0xFE once every write has landed.
std::string RunDriverScript(SimulatedController& controller) {
    // Results are ignored on purpose: the script goes on after a failure, so each run makes the
    // same 12 calls and the outcomes can be compared position by position.
    controller.open();
    controller.beginExclusive();
    controller.writeByte(link::kStatusPort, 0xA7);
    for (int i = 0; i < 3; ++i) {
        controller.writeByte(link::kDataPort, 0xC8);
    }
    controller.writeByte(link::kDataPort, 0xC3);
    controller.readByte(link::kStatusPort);
    for (int i = 0; i < 4; ++i) {
        controller.readByte(link::kDataPort);
    }
    std::string outcome;
    // Relies on the transcript holding one entry per call, in the order of the calls.
    for (const DriverCall& call : controller.transcript()) {
        outcome += call.ok ? '+' : '-';
    }
    return outcome;
}

struct DriverFaultCase {
    std::string name;
    SimulatedFaults faults;
    std::string outcome;  // spaces only group the calls

    // Shows the case by its name rather than as raw bytes.
    friend void PrintTo(const DriverFaultCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedDriverFaultTest : public ::testing::TestWithParam<DriverFaultCase> {};

TEST_P(SimulatedDriverFaultTest, FailsTheNamedCalls) {
    SimulatedController controller{Descending()};
    controller.setFaults(GetParam().faults);
    std::string expected = GetParam().outcome;
    // With the spaces gone, each remaining sign stands for one call, as in the string from
    // RunDriverScript().
    std::erase(expected, ' ');
    EXPECT_EQ(RunDriverScript(controller), expected);
}

// Fields not named in a fault keep their defaults, and a rule with no fields set, as in `{{}}`,
// matches every call. `first` counts matching calls from 1: the writes are 0xA7, three times 0xC8
// and 0xC3, so `.first = 2, .count = 1` hits only the first 0xC8, while `.first = 4` hits the last
// 0xC8 and 0xC3. For reads, `value` is compared with the byte read. Data reads succeed even when
// every write failed, because an empty queue still gives a byte.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatedDriverFaultTest,
    ::testing::Values(
        DriverFaultCase{"None", {}, "+ + + +++ + + ++++"},
        // A closed driver has nothing to take from the operating system.
        DriverFaultCase{"OpenFails", {.openFails = true}, "- + - --- - - ----"},
        DriverFaultCase{"ExclusiveRefused", {.exclusiveRefused = true}, "+ - + +++ + + ++++"},
        DriverFaultCase{"EveryWrite", {.failingWrites = {{}}}, "+ + - --- - + ++++"},
        DriverFaultCase{"TheA7Write",
                        {.failingWrites = {{.port = link::kStatusPort, .value = 0xA7}}},
                        "+ + - +++ + + ++++"},
        DriverFaultCase{"ThreeC8Writes",
                        {.failingWrites = {{.value = 0xC8, .count = 3}}},
                        "+ + + --- + + ++++"},
        DriverFaultCase{
            "SecondWriteOnly", {.failingWrites = {{.first = 2, .count = 1}}}, "+ + + -++ + + ++++"},
        DriverFaultCase{
            "FromFourthWriteOn", {.failingWrites = {{.first = 4}}}, "+ + + ++- - + ++++"},
        DriverFaultCase{"EveryRead", {.failingReads = {{}}}, "+ + + +++ + - ----"},
        DriverFaultCase{
            "StatusReads", {.failingReads = {{.port = link::kStatusPort}}}, "+ + + +++ + - ++++"},
        DriverFaultCase{
            "ReadThatGivesFE", {.failingReads = {{.value = 0xFE}}}, "+ + + +++ + + +++-"}),
    [](const auto& info) { return info.param.name; });

struct AnswerFaultCase {
    std::string name;
    SimulatedFaults faults;
    Bytes sent;
    Bytes answer;

    friend void PrintTo(const AnswerFaultCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedAnswerFaultTest : public SimulatedControllerTest,
                                 public ::testing::WithParamInterface<AnswerFaultCase> {};

TEST_P(SimulatedAnswerFaultTest, ChangesWhatTheHostReads) {
    // Set after SetUp() has opened the driver and taken exclusive use, so only the exchange below
    // meets the faults.
    controller_.setFaults(GetParam().faults);
    // Everything is sent before anything is read, so the answers queue up and must come out in the
    // order of the requests.
    Write(link::kDataPort, GetParam().sent);
    EXPECT_THAT(Drain(), ElementsAreArray(GetParam().answer));
}

// Same contents as the fixture's controller, so a reply frame built from it is what a faultless
// read would give.
const SimulatedReader::Eeprom kImage = Descending();

// Inverts the last byte of the frame, which is certain to change it: 0x35 would become 0xCA. The
// frame must not be empty, and as it is taken by value the caller's copy stays intact.
Bytes CorruptCheck(Bytes frame) {
    // The cast is needed because `~` works on an int and would otherwise set bits above the lowest
    // eight.
    frame.back() = static_cast<std::uint8_t>(~frame.back());
    return frame;
}

// A lost reply with a `count` affects that many requests, so of two 0xC3 only the second is
// answered; without a count the loss goes on. Naming a `byte` drops just that one, which leaves
// 0xFA of the pair 0xFA, 0xAA. A reply length of 0x40 sends the first 64 image bytes, and 0xFF
// sends all 128 followed by 127 zeros, each in a frame built for that length.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatedAnswerFaultTest,
    ::testing::Values(
        AnswerFaultCase{"Silent", {.silent = true}, {0xC3, 0xC7, 0xFF}, {}},
        AnswerFaultCase{"FirstSettingModeUnanswered",
                        {.lostReplies = {{.request = ReaderRequest::kSettingMode, .count = 1}}},
                        {0xC3, 0xC3},
                        {0xFE}},
        AnswerFaultCase{"ResetFrameUnanswered",
                        {.lostReplies = {{.request = ReaderRequest::kResetReader}}},
                        Concat({{0xC3}, kResetFrame}),
                        {0xFE}},
        AnswerFaultCase{"SelfTestNeverPasses",
                        {.lostReplies = {{.request = ReaderRequest::kResetKeyboard,
                                          .byte = link::kSelfTestPassed}}},
                        {0xFF},
                        {0xFA}},
        AnswerFaultCase{"NakEveryFrame",
                        {.nakEveryFrame = true},
                        Concat({{0xC3}, WriteFrame(kImage), kReadRequest, kResetFrame}),
                        {0xFE, 0x15, 0x15, 0x15}},
        AnswerFaultCase{"WrongReplyCheck",
                        {.corruptReplyCheck = true},
                        Concat({{0xC3}, kReadRequest}),
                        Concat({{0xFE, 0x06}, CorruptCheck(ReplyFrame(kImage))})},
        AnswerFaultCase{"ShortReplyFrame",
                        {.replyLength = 0x40},
                        Concat({{0xC3}, kReadRequest}),
                        Concat({{0xFE, 0x06}, ReplyFrame(std::span(kImage).first(0x40))})},
        AnswerFaultCase{"OverlongReplyFrame",
                        {.replyLength = 0xFF},
                        Concat({{0xC3}, kReadRequest}),
                        Concat({{0xFE, 0x06},
                                ReplyFrame(Concat({Bytes(kImage.begin(), kImage.end()),
                                                   Bytes(0xFF - 0x80, 0x00)}))})},
        AnswerFaultCase{"BytesBeforeReplyFrame",
                        {.beforeReplyFrame = {0x06, 0xFA}},
                        Concat({{0xC3}, kReadRequest}),
                        Concat({{0xFE, 0x06, 0x06, 0xFA}, ReplyFrame(kImage)})}),
    [](const auto& info) { return info.param.name; });

TEST(SimulatedKernelTest, OperatingSystemTakesWhatComesWhileItsInterruptIsOn) {
    SimulatedController controller{Descending()};
    ASSERT_TRUE(controller.open());
    // Sends one byte and returns what is left for the host. A failed read of the status counts as
    // 0, which ends the loop.
    const auto send = [&](std::uint16_t port, std::uint8_t byte) {
        EXPECT_TRUE(controller.writeByte(port, byte));
        Bytes host;
        while ((controller.readByte(link::kStatusPort).value_or(0) & link::kOutputFull) != 0) {
            host.push_back(controller.readByte(link::kDataPort).value_or(0));
        }
        return host;
    };

    EXPECT_THAT(send(link::kDataPort, 0xC3), ElementsAre());
    EXPECT_THAT(send(link::kStatusPort, 0x20), ElementsAre());
    // The answer to 0xC3 and the command byte asked for with 0x20 both went to the operating
    // system, which explains the two empty results above.
    EXPECT_THAT(controller.operatingSystemBytes(), ElementsAre(0xFE, 0x67));
    EXPECT_TRUE(controller.reader().inSettingMode()) << "the reader heard the host all the same";

    // Command byte 0x24 turns the keyboard interrupt off.
    send(link::kStatusPort, 0x60);
    // 0x24 has bit 0 clear, while the 0x67 written back further down has it set. That bit decides
    // who gets the answer to the next byte.
    send(link::kDataPort, 0x24);
    EXPECT_THAT(send(link::kDataPort, 0xC7), ElementsAre(0xFE));

    send(link::kStatusPort, 0x60);
    send(link::kDataPort, 0x67);
    // The interrupt is on again, so only exclusive use now keeps the answer for the host.
    ASSERT_TRUE(controller.beginExclusive());
    EXPECT_THAT(send(link::kDataPort, 0xC8), ElementsAre(0xFA));
    controller.endExclusive();
    EXPECT_THAT(send(link::kDataPort, 0xFF), ElementsAre());
    // The answers to 0xC7 and 0xC8 are absent because the host read them; the 0xFA in this list
    // belongs to 0xFF, as does 0xAA.
    EXPECT_THAT(controller.operatingSystemBytes(), ElementsAre(0xFE, 0x67, 0xFA, 0xAA));
}

TEST_F(SimulatedControllerTest, StuckBusyStillTakesWrites) {
    // Only the status is affected: the busy bit stays set, and the output bit is added to it once
    // a byte waits. A host that ignores the busy bit still has its byte taken and answered.
    controller_.setFaults({.stuckBusy = true});
    EXPECT_EQ(controller_.readByte(link::kStatusPort), link::kInputFull);

    Write(link::kDataPort, {0xC3});
    EXPECT_EQ(controller_.readByte(link::kStatusPort), link::kInputFull | link::kOutputFull);
    EXPECT_EQ(controller_.readByte(link::kDataPort), 0xFE);
}

}  // namespace
}  // namespace talverk::emulator
