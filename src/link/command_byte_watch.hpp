#pragma once

#include <cstdint>
#include <optional>

#include "link/controller_bytes.hpp"
#include "link/port_driver.hpp"

namespace talverk::link {

// Follows the bytes a controller takes to tell which of them set its command byte: the data-port
// byte right after command 0x60.
class CommandByteWatch {
  public:
    // Whether a byte written to `port` now becomes the command byte.
    bool setsCommandByte(std::uint16_t port) const { return port == kDataPort && next_; }

    // Notes a byte the controller took.
    void observe(std::uint16_t port, std::uint8_t value) {
        if (setsCommandByte(port)) {
            written_ = value;
        }
        next_ = port == kStatusPort && value == kWriteCommandByte;
    }

    // The command byte written last; empty before the first.
    std::optional<std::uint8_t> written() const { return written_; }

  private:
    bool next_ = false;
    std::optional<std::uint8_t> written_;
};

}  // namespace talverk::link
