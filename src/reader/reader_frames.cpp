#include "reader/reader_frames.hpp"

#include <chrono>
#include <string>

#include "reader/reader_messages.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::reader {
namespace {

using namespace std::chrono_literals;

// Reply frame layout: header, command code, length, data, check byte.
constexpr std::size_t kCommandAt = 1;
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kDataAt = 3;

// A longer reply frame must not write past the image, so none of its data go in.
bool FitsImage(std::size_t length) {
    return length <= image::kImageSize;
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

ReaderFrames::ReaderFrames(link::PortAccess& ports, image::ConfigImage& image)
    : ports_(ports), image_(image) {}

bool ReaderFrames::EnterSettingMode() {
    link::LinkTimers& timers = ports_.timers();
    bool failed = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!SendToReader(ports_, reader::kSettingMode)) {
            ports_.panels().ShowStatus(kEnterSettingModeFailed);
            return false;
        }
        const std::uint8_t last = ports_.WaitForReply({reader::kSettingModeEntered});
        // An answer read in the same pass as the time-out still counts.
        if (last != reader::kSettingModeEntered && timers.ReplyTimedOut) {
            timers.ReplyTimedOut = false;
            failed = true;
        }
        ports_.WaitMs(20ms);
    }
    ports_.panels().ShowStatus(failed ? kEnterSettingModeFailed : kEnterSettingModeOk);
    return !failed;
}

bool ReaderFrames::WriteEepromFrame() {
    // Taken before the first wait: an edit made while the frame goes out must not reach the
    // reader half-way, under a checksum computed before it.
    const image::ConfigImage sent = image_;
    OutgoingFrame frame(ports_);
    frame.add(reader::kWriteEepromCommand);
    frame.add(reader::kEepromLength);
    ports_.panels().ShowStatus(kDownloading);
    for (std::size_t index = 0; index < image::kImageSize; ++index) {
        frame.add(sent[index]);
        ports_.pump().processPending();
    }
    frame.finish();
    // An acknowledgement cannot vouch for a frame that left with gaps: the reader got other data.
    const bool acknowledged = ports_.WaitForReply({reader::kAck, reader::kNak}) == reader::kAck;
    if (acknowledged && frame.whole()) {
        ports_.panels().ShowStatus(kWriteEepromOk);
        return true;
    }
    ports_.panels().ShowStatus(kWriteEepromError);
    return false;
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
        reply.acknowledged = ports_.WaitForReply({reader::kAck, reader::kNak}) == reader::kAck;
        ports_.panels().ShowStatus(reply.acknowledged ? kReaderResponseOk : kReaderResponseError);
    }
    // The reply frame is awaited whatever became of the acknowledge.
    if (receiveReplyFrame()) {
        const std::size_t length = receiveBuffer_[kLengthAt];
        reply.length = length;
        reply.whole = CheckReplyFrame();
        reply.bytesCopied = FitsImage(length) ? length : 0;
    }
    ports_.panels().ShowStatus(reply.whole ? kReadEepromOk : kReadEepromError);
    return reply;
}

bool ReaderFrames::receiveReplyFrame() {
    receiveBuffer_[0] = ports_.WaitForReply({reader::kFrameHeader});
    if (receiveBuffer_[0] != reader::kFrameHeader) {
        return false;
    }
    receiveBuffer_[kCommandAt] = ports_.WaitForReply({reader::kReplyFrameCommand});
    if (receiveBuffer_[kCommandAt] != reader::kReplyFrameCommand) {
        return false;
    }
    receiveBuffer_[kLengthAt] = link::ReadByte(ports_, link::kDataPort);
    ports_.panels().ShowStatus(kReceiving);
    // Every announced byte is taken off the line, also past the image, so none of them is later
    // mistaken for an answer.
    const std::size_t end = kDataAt + receiveBuffer_[kLengthAt] + 1;
    for (std::size_t index = kDataAt; index < end; ++index) {
        receiveBuffer_[index] = link::ReadByte(ports_, link::kDataPort);
        ports_.pump().processPending();
    }
    return true;
}

bool ReaderFrames::CheckReplyFrame() {
    const std::size_t length = receiveBuffer_[kLengthAt];
    if (!FitsImage(length)) {
        return false;
    }
    std::uint8_t check = receiveBuffer_[kCommandAt] ^ receiveBuffer_[kLengthAt];
    // The data replace the image before the check byte is compared.
    for (std::size_t k = 0; k < length; ++k) {
        image_[k] = receiveBuffer_[kDataAt + k];
        check ^= image_[k];
        ports_.pump().processPending();
    }
    if (check == receiveBuffer_[kDataAt + length]) {
        return true;
    }
    ports_.panels().ShowStatus(kLrcError);
    return false;
}

bool ReaderFrames::ResetReader() {
    OutgoingFrame reset(ports_);
    reset.add(reader::kResetReaderCommand);
    reset.add(static_cast<std::uint8_t>(reader::kResetConfirm.size()));
    for (const std::uint8_t byte : reader::kResetConfirm) {
        reset.add(byte);
    }
    if (!reset.finish()) {
        return false;
    }
    ports_.WaitMs(500ms);
    if (ports_.WaitForReply({reader::kResetDone}) == reader::kResetDone) {
        ports_.panels().ShowKeyboardStatus(link::kEnable);
        return true;
    }
    ports_.panels().ShowStatus(kReaderResetFail);
    return false;
}

}  // namespace talverk::reader
