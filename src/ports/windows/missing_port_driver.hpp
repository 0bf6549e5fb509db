#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/port_driver.hpp"

namespace talverk::ports {

// What Windows offers until the Talverk port driver exists: no way to the controller. It never
// opens, so nothing is ever taken from the keyboard.
class MissingPortDriver final : public link::PortDriver {
  public:
    bool open() override { return false; }
    void close() override {}
    std::optional<std::uint8_t> readByte(std::uint16_t) override { return std::nullopt; }
    bool writeByte(std::uint16_t, std::uint8_t) override { return false; }
    // Not open, so it reaches no controller and has nothing to take.
    bool beginExclusive() override { return true; }
    void endExclusive() override {}
    std::string failureMessage() const override;
};

}  // namespace talverk::ports
