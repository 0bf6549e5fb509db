#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "emulator/simulated_faults.hpp"
#include "image/config_image.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::emulator {

// What one byte from the host made the reader send back.
struct ReaderAnswer {
    ReaderRequest request;
    std::vector<std::uint8_t> bytes;
};

// The card reader on the keyboard line, as the controller sees it: it takes the host's bytes one at
// a time and answers at once. It keeps its settings EEPROM in memory.
class SimulatedReader {
  public:
    using Eeprom = std::array<std::uint8_t, reader::kEepromLength>;

    explicit SimulatedReader(const Eeprom& eeprom) : eeprom_(eeprom) {}

    // Empty when the byte completes no request: part of a frame, or a byte the reader ignores.
    // Frames count only in setting mode.
    std::optional<ReaderAnswer> receive(std::uint8_t byte, const SimulatedFaults& faults);

    const Eeprom& eeprom() const { return eeprom_; }
    void setEeprom(const Eeprom& eeprom) { eeprom_ = eeprom; }
    bool inSettingMode() const { return settingMode_; }
    bool keyboardEnabled() const { return keyboardEnabled_; }
    // The last light mask the host set.
    std::uint8_t lights() const { return lights_; }

  private:
    std::optional<ReaderAnswer> receiveUnframed(std::uint8_t byte);
    std::optional<ReaderAnswer> receiveFrameByte(std::uint8_t byte, const SimulatedFaults& faults);
    ReaderAnswer answerFrame(const SimulatedFaults& faults);
    std::vector<std::uint8_t> answerReadRequest(const SimulatedFaults& faults) const;

    Eeprom eeprom_;
    bool settingMode_ = false;
    bool keyboardEnabled_ = true;
    std::uint8_t lights_ = 0;
    bool awaitingLightMask_ = false;
    bool inFrame_ = false;
    // Command code, length, data and check byte received so far.
    std::vector<std::uint8_t> frame_;
};

// The EEPROM that holds `image`: its stored bytes, without the working copy's spare one.
SimulatedReader::Eeprom EepromOf(const image::ConfigImage& image);

}  // namespace talverk::emulator
