#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace talverk::reader {

// Unframed bytes to the reader and its answers.
inline constexpr std::uint8_t kSettingMode = 0xC3;
inline constexpr std::uint8_t kSettingModeEntered = 0xFE;

// Framed commands: header, command code, length, data, check byte. The header stays out of the
// check byte.
inline constexpr std::uint8_t kFrameHeader = 0xC2;
inline constexpr std::uint8_t kWriteEepromCommand = 0x01;
inline constexpr std::uint8_t kReadEepromCommand = 0x02;
inline constexpr std::uint8_t kResetReaderCommand = 0x10;
inline constexpr std::uint8_t kReplyFrameCommand = 0x21;
// Length byte of a frame that carries the whole EEPROM.
inline constexpr std::uint8_t kEepromLength = 0x80;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kResetDone = 0xFA;
// The data of the reset frame; the reader resets on this pattern only.
inline constexpr std::array<std::uint8_t, 2> kResetConfirm = {0x5A, 0xA5};

// Exclusive-or of every byte; over the command code, the length and the data it gives a frame's
// check byte.
constexpr std::uint8_t ComputeCheckByte(std::span<const std::uint8_t> bytes) {
    std::uint8_t check = 0;
    for (const std::uint8_t byte : bytes) {
        check ^= byte;
    }
    return check;
}

// A frame after its header, as far as it has come: command code, length, data and check byte.
// Whole once the length's data and the check byte are there.
constexpr bool FrameWhole(std::span<const std::uint8_t> afterHeader) {
    return afterHeader.size() >= 2 && afterHeader.size() >= std::size_t{afterHeader[1]} + 3;
}

// A whole frame whose check byte is the one its other bytes call for.
constexpr bool FrameCheckHolds(std::span<const std::uint8_t> afterHeader) {
    return !afterHeader.empty() &&
           ComputeCheckByte(afterHeader.first(afterHeader.size() - 1)) == afterHeader.back();
}

}  // namespace talverk::reader
