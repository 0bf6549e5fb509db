#pragma once

#include <cstdint>

namespace talverk::link {

// Keyboard-line commands, answered by whatever device sits on the line.
inline constexpr std::uint8_t kKeyboardDisable = 0xC7;
inline constexpr std::uint8_t kKeyboardDisabled = 0xFE;
inline constexpr std::uint8_t kKeyboardEnable = 0xC8;
inline constexpr std::uint8_t kKeyboardEnabled = 0xFA;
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

}  // namespace talverk::link
