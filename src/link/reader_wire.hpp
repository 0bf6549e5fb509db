#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace talverk::link {

// Unframed bytes to the reader and its answers.
inline constexpr std::uint8_t kSettingMode = 0xC3;
inline constexpr std::uint8_t kSettingModeEntered = 0xFE;
inline constexpr std::uint8_t kKeyboardDisable = 0xC7;
inline constexpr std::uint8_t kKeyboardDisabled = 0xFE;
inline constexpr std::uint8_t kKeyboardEnable = 0xC8;
inline constexpr std::uint8_t kKeyboardEnabled = 0xFA;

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

// Keyboard-line commands, answered by whatever device sits on the line.
inline constexpr std::uint8_t kKeyboardReset = 0xFF;
inline constexpr std::uint8_t kKeyboardAck = 0xFA;
inline constexpr std::uint8_t kSelfTestPassed = 0xAA;
inline constexpr std::uint8_t kSetLights = 0xED;
inline constexpr std::uint8_t kNumLockLight = 0x02;

// The controller that carries the line: commands at the status port, and the command bytes that
// take the line for a transfer and give it back.
inline constexpr std::uint8_t kDisableMousePort = 0xA7;
inline constexpr std::uint8_t kEnableMousePort = 0xA8;
inline constexpr std::uint8_t kReadCommandByte = 0x20;
inline constexpr std::uint8_t kWriteCommandByte = 0x60;
inline constexpr std::uint8_t kTransferCommandByte = 0x24;
inline constexpr std::uint8_t kRestoredCommandByte = 0x67;
// Command byte bits: the controller raises an interrupt for each byte from the keyboard line, or
// from the mouse port.
inline constexpr std::uint8_t kKeyboardInterrupt = 0x01;
inline constexpr std::uint8_t kMouseInterrupt = 0x02;

// Status byte bits.
inline constexpr std::uint8_t kOutputFull = 0x01;
inline constexpr std::uint8_t kInputFull = 0x02;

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

}  // namespace talverk::link
