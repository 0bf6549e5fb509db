#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/config_image.hpp"
#include "link/port_access.hpp"

namespace talverk::reader {

// Holds the longest reply frame a length byte can announce (259 bytes).
inline constexpr std::size_t kReceiveBufferSize = 301;
using ReceiveBuffer = std::array<std::uint8_t, kReceiveBufferSize>;

// What the reader sent for a read request.
struct ReadReply {
    bool acknowledged = false;
    // The data length the reply frame announced; empty when no frame came.
    std::optional<std::size_t> length;
    // Leading image bytes the frame's data replaced: all it announced, or none when that is more
    // than the image holds.
    std::size_t bytesCopied = 0;
    // The frame fit the image and its check byte held.
    bool whole = false;
};

// One byte to the device on the keyboard line; false when the controller refused it, with
// "Program error." in the Status panel.
bool SendToReader(link::PortAccess& ports, std::uint8_t byte);

// The reader's commands on the keyboard line: setting mode, and the framed write, read and reset.
// A frame's check byte folds in only the bytes the controller took, so a lost byte shows as a bad
// frame to the reader. Outcomes are told in the Status panel.
class ReaderFrames {
  public:
    ReaderFrames(link::PortAccess& ports, image::ConfigImage& image);
    ReaderFrames(const ReaderFrames&) = delete;
    ReaderFrames& operator=(const ReaderFrames&) = delete;

    // Sends the setting-mode byte twice; true when both passes were answered.
    bool EnterSettingMode();
    // Sends image bytes 0 to 127; true when the reader acknowledged the frame.
    bool WriteEepromFrame();
    // Asks for the EEPROM and takes the reply frame's data into the image.
    ReadReply ReadEepromFrame();
    // Copies the data of the reply frame in the receive buffer into the image, then compares its
    // check byte. A frame that announces more data than the image holds copies nothing.
    bool CheckReplyFrame();
    // True when the reader answered the reset.
    bool ResetReader();

    const ReceiveBuffer& receiveBuffer() const { return receiveBuffer_; }

  private:
    // Reads header, command code, length, data and check byte into the receive buffer; false when
    // the header or the command code did not come.
    bool receiveReplyFrame();

    link::PortAccess& ports_;
    image::ConfigImage& image_;
    ReceiveBuffer receiveBuffer_{};
};

}  // namespace talverk::reader
