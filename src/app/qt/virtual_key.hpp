#pragma once

#include <QGuiApplication>
#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace talverk::app {

// The Windows virtual-key code of the physical key behind a Qt key event, so that the US key
// positions hold whatever layout the desktop uses; empty for a key without one. The native scan
// code decides where the platform gives one (X11 and Wayland: evdev code + 8), `Qt::Key` otherwise.
// Keypad digits give 96..105 with Num Lock on or off.
std::optional<std::uint8_t> VirtualKeyCode(const QKeyEvent& event,
                                           QStringView platform = QGuiApplication::platformName());

// Shift, Ctrl and Alt as bits 0, 1 and 2. A modifier's own press already counts it as held and its
// release no longer does, whatever the platform reported.
std::uint8_t ModifierState(const QKeyEvent& event, std::optional<std::uint8_t> keyCode);

}  // namespace talverk::app
