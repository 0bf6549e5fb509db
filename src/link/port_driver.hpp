#pragma once

#include <cstdint>
#include <optional>

namespace talverk::link {

// The keyboard controller's two ports; no other port is ever touched.
inline constexpr std::uint16_t kDataPort = 0x60;
inline constexpr std::uint16_t kStatusPort = 0x64;

// Byte access to the controller's I/O ports. Every call reports success; none throws.
class PortDriver {
  public:
    virtual ~PortDriver() = default;

    // Opening an already open driver succeeds.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual std::optional<std::uint8_t> readByte(std::uint16_t port) = 0;
    virtual bool writeByte(std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace talverk::link
