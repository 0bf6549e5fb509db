/*
 * Builds the byte sequences that the reader tests send and expect. A frame is laid out as header,
 * command, data length, data and check byte; the write and reply helpers differ only in the
 * command they pass to the shared builder, and longer exchanges are joined from finished frames.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "emulator/simulated_reader.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::emulator {

using Bytes = std::vector<std::uint8_t>;

inline const Bytes kReadRequest = {0xC2, 0x02, 0x00, 0x02};
inline const Bytes kResetFrame = {0xC2, 0x10, 0x02, 0x5A, 0xA5, 0xED};

// Counts down from 0xFF, so it holds bytes that are also commands to the reader (0xFF, 0xED,
// 0xC8, 0xC7, 0xC3, 0xC2).
inline SimulatedReader::Eeprom Descending() {
    // With 128 bytes the values run from 0xFF down to 0x80, so no two are alike and a shifted or
    // swapped byte shows up in a comparison.
    SimulatedReader::Eeprom eeprom{};
    for (std::size_t i = 0; i < eeprom.size(); ++i) {
        eeprom[i] = static_cast<std::uint8_t>(0xFF - i);
    }
    return eeprom;
}

inline Bytes Frame(std::uint8_t command, std::span<const std::uint8_t> data) {
    Bytes frame{reader::kFrameHeader, command, static_cast<std::uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    // The check byte covers command, length and data but not the header, and is computed before it
    // is appended, so it never includes itself.
    frame.push_back(reader::ComputeCheckByte(std::span(frame).subspan(1)));
    return frame;
}

inline Bytes WriteFrame(const SimulatedReader::Eeprom& eeprom) {
    return Frame(reader::kWriteEepromCommand, eeprom);
}

inline Bytes ReplyFrame(std::span<const std::uint8_t> data) {
    return Frame(reader::kReplyFrameCommand, data);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace talverk::emulator
