#include "reader/reader_frames.hpp"

#include <chrono>
#include <span>

#include "reader/reader_messages.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::reader {
namespace {

using namespace std::chrono_literals;

// Reply frame layout: header, command code, length, data, check byte.
constexpr std::size_t kCommandAt = 1;
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kDataAt = 3;

// A longer reply frame is more than the EEPROM holds.
bool FitsEeprom(std::size_t length) {
    return length <= kEepromLength;
}

// A frame on its way out. The header goes first and stays out of the check byte; a byte the
// controller refused stays out of it too, and the frame goes on without it.
class OutgoingFrame {
  public:
    explicit OutgoingFrame(link::PortAccess& ports) : ports_(ports) {
        whole_ = SendToReader(ports_, reader::kFrameHeader);
    }

    void add(std::uint8_t byte) {
        if (SendToReader(ports_, byte)) {
            check_ ^= byte;
        } else {
            whole_ = false;
        }
    }

    // Sends the check byte; false when the controller refused it.
    bool finish() {
        const bool sent = SendToReader(ports_, check_);
        whole_ = whole_ && sent;
        return sent;
    }

    // Every byte, header and check byte included, reached the controller.
    bool whole() const { return whole_; }

  private:
    link::PortAccess& ports_;
    std::uint8_t check_ = 0;
    bool whole_ = true;
};

}  // namespace

bool SendToReader(link::PortAccess& ports, std::uint8_t byte) {
    return link::WriteByte(ports, link::kDataPort, byte);
}

ReaderFrames::ReaderFrames(link::PortAccess& ports) : ports_(ports) {}

link::StepResult ReaderFrames::EnterSettingMode() {
    link::StepResult step;
    bool failed = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!step.wrote(SendToReader(ports_, reader::kSettingMode))) {
            ports_.panels().ShowStatus(kEnterSettingModeFailed);
            return step;
        }
        // An answer read in the same pass as the time-out still counts.
        if (step.heard(ports_.WaitForReply({reader::kSettingModeEntered})).byte !=
            reader::kSettingModeEntered) {
            failed = true;
        }
        ports_.WaitMs(20ms);
    }
    ports_.panels().ShowStatus(failed ? kEnterSettingModeFailed : kEnterSettingModeOk);
    step.done = !failed;
    return step;
}

WriteReply ReaderFrames::WriteEepromFrame(EepromBytes data) {
    OutgoingFrame frame(ports_);
    frame.add(reader::kWriteEepromCommand);
    frame.add(reader::kEepromLength);
    ports_.panels().ShowStatus(kDownloading);
    for (const std::uint8_t byte : data) {
        frame.add(byte);
        ports_.pump().processPending();
    }
    frame.finish();
    WriteReply reply{.step = {.driverFailed = !frame.whole()}};
    const std::uint8_t answer =
        reply.step.heard(ports_.WaitForReply({reader::kAck, reader::kNak})).byte;
    // An acknowledgement cannot vouch for a frame that left with gaps: the reader got other data.
    reply.step.done = answer == reader::kAck && frame.whole();
    reply.refused = answer == reader::kNak;
    ports_.panels().ShowStatus(reply.step.done ? kWriteEepromOk : kWriteEepromError);
    return reply;
}

ReadReply ReaderFrames::ReadEepromFrame() {
    for (std::uint8_t& byte : receiveBuffer_) {
        byte = 0;
        ports_.pump().processPending();
    }
    ReadReply reply;
    OutgoingFrame request(ports_);
    request.add(reader::kReadEepromCommand);
    request.add(0);
    if (request.finish()) {
        reply.acknowledged = ports_.WaitForReply({reader::kAck, reader::kNak}).byte == reader::kAck;
        ports_.panels().ShowStatus(reply.acknowledged ? kReaderResponseOk : kReaderResponseError);
    }
    // The reply frame is awaited whatever became of the acknowledge.
    if (receiveReplyFrame()) {
        reply.length = receiveBuffer_[kLengthAt];
    }
    return reply;
}

std::span<const std::uint8_t> ReaderFrames::replyData(const ReadReply& reply) const {
    return std::span(receiveBuffer_).subspan(kDataAt, reply.length.value_or(0));
}

ReadReply ReaderFrames::JudgeReply(ReadReply reply) {
    reply.whole = reply.length.has_value() && checkReplyFrame();
    ports_.panels().ShowStatus(reply.whole ? kReadEepromOk : kReadEepromError);
    return reply;
}

bool ReaderFrames::receiveReplyFrame() {
    receiveBuffer_[0] = ports_.WaitForReply({reader::kFrameHeader}).byte;
    if (receiveBuffer_[0] != reader::kFrameHeader) {
        return false;
    }
    receiveBuffer_[kCommandAt] = ports_.WaitForReply({reader::kReplyFrameCommand}).byte;
    if (receiveBuffer_[kCommandAt] != reader::kReplyFrameCommand) {
        return false;
    }
    receiveBuffer_[kLengthAt] = link::ReadByte(ports_, link::kDataPort).byte;
    ports_.panels().ShowStatus(kReceiving);
    // Every announced byte is taken off the line, also past the EEPROM, so none of them is later
    // mistaken for an answer.
    const std::size_t end = kDataAt + receiveBuffer_[kLengthAt] + 1;
    for (std::size_t index = kDataAt; index < end; ++index) {
        receiveBuffer_[index] = link::ReadByte(ports_, link::kDataPort).byte;
        ports_.pump().processPending();
    }
    return true;
}

bool ReaderFrames::checkReplyFrame() {
    const std::size_t length = receiveBuffer_[kLengthAt];
    if (!FitsEeprom(length)) {
        return false;
    }
    const auto afterHeader = std::span(receiveBuffer_).subspan(kCommandAt, length + 3);
    if (FrameCheckHolds(afterHeader)) {
        return true;
    }
    ports_.panels().ShowStatus(kLrcError);
    return false;
}

link::StepResult ReaderFrames::ResetReader() {
    OutgoingFrame reset(ports_);
    reset.add(reader::kResetReaderCommand);
    reset.add(static_cast<std::uint8_t>(reader::kResetConfirm.size()));
    for (const std::uint8_t byte : reader::kResetConfirm) {
        reset.add(byte);
    }
    const bool sent = reset.finish();
    link::StepResult step{.driverFailed = !reset.whole()};
    if (!sent) {
        return step;
    }
    ports_.WaitMs(500ms);
    if (step.heard(ports_.WaitForReply({reader::kResetDone})).byte == reader::kResetDone) {
        ports_.panels().ShowKeyboardStatus(panels::kEnable);
        step.done = true;
        return step;
    }
    ports_.panels().ShowStatus(kReaderResetFail);
    return step;
}

}  // namespace talverk::reader
