#pragma once

#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGlobal>
#include <algorithm>
#include <array>

namespace talverk::app::fakes {

// The native scan code a key event carries on the running platform. On X every key event brings
// the key's keycode, its Linux input code plus 8, and the window reads the key from it; Qt's
// offscreen platform brings none. A key missing here stops the test rather than slip through
// without a code.
inline quint32 NativeScanCode(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QGuiApplication::platformName() != u"xcb") {
        return 0;
    }
    struct Code {
        Qt::Key key;
        bool keypad;
        quint32 input;
    };
    // Keypad keys under both of their names: Num Lock on, then off.
    static constexpr auto kCodes = std::to_array<Code>({
        {Qt::Key_A, false, 30},        {Qt::Key_B, false, 48},        {Qt::Key_Tab, false, 15},
        {Qt::Key_Backtab, false, 15},  {Qt::Key_Return, false, 28},   {Qt::Key_Shift, false, 42},
        {Qt::Key_Alt, false, 56},      {Qt::Key_CapsLock, false, 58}, {Qt::Key_Super_L, false, 125},
        {Qt::Key_Super_R, false, 126}, {Qt::Key_Menu, false, 127},    {Qt::Key_0, true, 82},
        {Qt::Key_Insert, true, 82},    {Qt::Key_1, true, 79},         {Qt::Key_End, true, 79},
        {Qt::Key_2, true, 80},         {Qt::Key_Down, true, 80},      {Qt::Key_3, true, 81},
        {Qt::Key_PageDown, true, 81},  {Qt::Key_4, true, 75},         {Qt::Key_Left, true, 75},
        {Qt::Key_5, true, 76},         {Qt::Key_Clear, true, 76},     {Qt::Key_6, true, 77},
        {Qt::Key_Right, true, 77},     {Qt::Key_7, true, 71},         {Qt::Key_Home, true, 71},
        {Qt::Key_8, true, 72},         {Qt::Key_Up, true, 72},        {Qt::Key_9, true, 73},
        {Qt::Key_PageUp, true, 73},
    });
    constexpr quint32 kXKeycodeOffset = 8;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const auto* found = std::ranges::find_if(
        kCodes, [&](const Code& code) { return code.key == key && code.keypad == keypad; });
    if (found == kCodes.end()) {
        qFatal("no X keycode for key 0x%x%s", unsigned(key), keypad ? " on the keypad" : "");
    }
    return found->input + kXKeycodeOffset;
}

}  // namespace talverk::app::fakes
