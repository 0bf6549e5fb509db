#pragma once

#include <cstdint>

namespace talverk::keys {

// Windows virtual-key codes that the key handlers single out.
inline constexpr std::uint8_t kTabKey = 9;
inline constexpr std::uint8_t kShiftKey = 16;
inline constexpr std::uint8_t kCtrlKey = 17;
inline constexpr std::uint8_t kAltKey = 18;
inline constexpr std::uint8_t kCapsLockKey = 20;
inline constexpr std::uint8_t kF5Key = 116;
inline constexpr std::uint8_t kGraveAccentKey = 192;

// Modifier state of a key event. On a modifier's own press its bit is already set, on its release
// already clear.
inline constexpr std::uint8_t kShiftDown = 1;
inline constexpr std::uint8_t kCtrlDown = 2;
inline constexpr std::uint8_t kAltDown = 4;
inline constexpr std::uint8_t kModifierMask = kShiftDown | kCtrlDown | kAltDown;

constexpr bool IsModifierKey(std::uint8_t keyCode) {
    return keyCode == kShiftKey || keyCode == kCtrlKey || keyCode == kAltKey;
}

}  // namespace talverk::keys
