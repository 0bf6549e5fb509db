#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "link/port_access.hpp"
#include "link/port_results.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::reader {

// Holds the longest reply frame a length byte can announce (259 bytes).
inline constexpr std::size_t kReceiveBufferSize = 301;
using ReceiveBuffer = std::array<std::uint8_t, kReceiveBufferSize>;

// The data of a frame that carries the whole EEPROM.
using EepromBytes = std::array<std::uint8_t, kEepromLength>;

// What the reader sent for a read request.
struct ReadReply {
    bool acknowledged = false;
    // The data length the reply frame announced; empty when no frame came.
    std::optional<std::size_t> length;
    // The frame fit the EEPROM and its check byte held.
    bool whole = false;
};

// What the reader made of a write frame.
struct WriteReply {
    // Done when the reader acknowledged the frame and it left whole.
    link::StepResult step;
    // The reader answered 0x15: it refused the frame and keeps what it held.
    bool refused = false;
};

// One byte to the device on the keyboard line; false when the controller refused it, with
// "Program error." in the Status panel.
bool SendToReader(link::PortAccess& ports, std::uint8_t byte);

// The reader's commands on the keyboard line: setting mode, and the framed write, read and reset.
// A frame's check byte folds in only the bytes the controller took, so a lost byte shows as a bad
// frame to the reader. Each returns what the reader answered; the Status panel tells the user.
class ReaderFrames {
  public:
    explicit ReaderFrames(link::PortAccess& ports);
    ReaderFrames(const ReaderFrames&) = delete;
    ReaderFrames& operator=(const ReaderFrames&) = delete;

    // Sends the setting-mode byte twice; done when both passes were answered.
    link::StepResult EnterSettingMode();
    // Sends `data` as the EEPROM's bytes 0 to 127.
    WriteReply WriteEepromFrame(EepromBytes data);
    // Asks for the EEPROM and receives the reply frame into the receive buffer; JudgeReply judges
    // it, so that its data can be taken first.
    ReadReply ReadEepromFrame();
    // The data `reply`'s frame announced, as they arrived; empty when no frame came.
    std::span<const std::uint8_t> replyData(const ReadReply& reply) const;
    // `reply` with `whole` set when its frame fits the EEPROM and its check byte holds; tells the
    // Status panel how the read went.
    ReadReply JudgeReply(ReadReply reply);
    // Done when the reader answered the reset.
    link::StepResult ResetReader();

  private:
    // Reads header, command code, length, data and check byte into the receive buffer; false when
    // the header or the command code did not come.
    bool receiveReplyFrame();
    // The frame in the receive buffer fits the EEPROM and its check byte holds; "LRC error" when
    // it fits but the check byte does not hold.
    bool checkReplyFrame();

    link::PortAccess& ports_;
    ReceiveBuffer receiveBuffer_{};
};

}  // namespace talverk::reader
