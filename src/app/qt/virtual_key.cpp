/*
 * Turns a Qt key event into a one-byte virtual-key code and a byte of modifier bits. The code
 * comes from the native scan code where the platform delivers evdev codes. Elsewhere it comes from
 * Qt's key value, tried against the keypad table, the letters and digits, the function keys and
 * the general table, in that order. ModifierState takes the resulting code to correct the bits for
 * a modifier's own event. Nothing is kept between events.
 */
#include "app/qt/virtual_key.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "keys/key_codes.hpp"

namespace talverk::app {
namespace {

using Pair = std::pair<int, std::uint8_t>;

// Linux input event codes of the keys a technician can press, with their virtual-key codes.
constexpr auto kEvdevKeys = std::to_array<Pair>({
    {1, 27},   {2, 49},   {3, 50},   {4, 51},   {5, 52},   {6, 53},   {7, 54},   {8, 55},
    {9, 56},   {10, 57},  {11, 48},  {12, 189}, {13, 187}, {14, 8},   {15, 9},   {16, 81},
    {17, 87},  {18, 69},  {19, 82},  {20, 84},  {21, 89},  {22, 85},  {23, 73},  {24, 79},
    {25, 80},  {26, 219}, {27, 221}, {28, 13},  {29, 17},  {30, 65},  {31, 83},  {32, 68},
    {33, 70},  {34, 71},  {35, 72},  {36, 74},  {37, 75},  {38, 76},  {39, 186}, {40, 222},
    {41, 192}, {42, 16},  {43, 220}, {44, 90},  {45, 88},  {46, 67},  {47, 86},  {48, 66},
    {49, 78},  {50, 77},  {51, 188}, {52, 190}, {53, 191}, {54, 16},  {55, 106}, {56, 18},
    {57, 32},  {58, 20},  {59, 112}, {60, 113}, {61, 114}, {62, 115}, {63, 116}, {64, 117},
    {65, 118}, {66, 119}, {67, 120}, {68, 121}, {69, 144}, {70, 145}, {71, 103}, {72, 104},
    {73, 105}, {74, 109}, {75, 100}, {76, 101}, {77, 102}, {78, 107}, {79, 97},  {80, 98},
    {81, 99},  {82, 96},  {83, 110}, {86, 226}, {87, 122}, {88, 123}, {96, 13},  {97, 17},
    {98, 111}, {100, 18}, {102, 36}, {103, 38}, {104, 33}, {105, 37}, {106, 39}, {107, 35},
    {108, 40}, {109, 34}, {110, 45}, {111, 46}, {119, 19}, {125, 91}, {126, 92}, {127, 93},
});
constexpr std::uint8_t kF1Key = 112;
// X11 and Wayland hand over the evdev code plus this.
constexpr quint32 kEvdevOffset = 8;

// Keys whose Qt::Key already is the virtual-key code: digits and letters.
constexpr bool IsAsciiKey(int key) {
    // Qt reports a letter by its capital whether or not Shift is held, so the A key is 65 either
    // way and lower-case values need no range.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

// Every other key by what Qt calls it; shifted symbols count as their unshifted key.
constexpr auto kQtKeys = std::to_array<Pair>({
    {Qt::Key_Escape, 27},       {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
    {Qt::Key_Backspace, 8},     {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},
    {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},     {Qt::Key_Pause, 19},
    {Qt::Key_Home, 36},         {Qt::Key_End, 35},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},           {Qt::Key_Right, 39},      {Qt::Key_Down, 40},
    {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},   {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},      {Qt::Key_Alt, 18},        {Qt::Key_AltGr, 18},
    {Qt::Key_CapsLock, 20},     {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145},
    {Qt::Key_Space, 32},        {Qt::Key_Exclam, 49},     {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},   {Qt::Key_Dollar, 52},     {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},  {Qt::Key_Ampersand, 55},  {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},    {Qt::Key_ParenRight, 48}, {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},  {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},  {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
    {Qt::Key_Semicolon, 186},   {Qt::Key_Colon, 186},     {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},    {Qt::Key_Comma, 188},     {Qt::Key_Less, 188},
    {Qt::Key_Period, 190},      {Qt::Key_Greater, 190},   {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},    {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192},
    {Qt::Key_Meta, 91},         {Qt::Key_Super_L, 91},    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
});

// Keypad keys by what Qt calls them with Num Lock on or off.
constexpr auto kKeypadKeys = std::to_array<Pair>({
    {Qt::Key_0, 96},         {Qt::Key_Insert, 96}, {Qt::Key_1, 97},      {Qt::Key_End, 97},
    {Qt::Key_2, 98},         {Qt::Key_Down, 98},   {Qt::Key_3, 99},      {Qt::Key_PageDown, 99},
    {Qt::Key_4, 100},        {Qt::Key_Left, 100},  {Qt::Key_5, 101},     {Qt::Key_Clear, 101},
    {Qt::Key_6, 102},        {Qt::Key_Right, 102}, {Qt::Key_7, 103},     {Qt::Key_Home, 103},
    {Qt::Key_8, 104},        {Qt::Key_Up, 104},    {Qt::Key_9, 105},     {Qt::Key_PageUp, 105},
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Delete, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},
});

// Searches from the front and takes the first match, so a key listed twice in a table would give
// its earlier code. A key not in the table gives an empty result.
template <std::size_t N>
std::optional<std::uint8_t> Find(const std::array<Pair, N>& table, int key) {
    const auto* found = std::ranges::find(table, key, &Pair::first);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Compares the start of the name for Wayland because Qt has several such platform plugins, among
// them "wayland" and "wayland-egl".
bool GivesEvdevCodes(QStringView platform) {
    return platform == u"xcb" || platform.startsWith(u"wayland");
}

}  // namespace

std::optional<std::uint8_t> VirtualKeyCode(const QKeyEvent& event, QStringView platform) {
    const quint32 native = event.nativeScanCode();
    // The subtraction is unsigned, so a scan code below the offset would wrap round to a huge
    // number. Codes up to 8, including the 0 of an event without a scan code, go by `Qt::Key`
    // instead.
    if (GivesEvdevCodes(platform) && native > kEvdevOffset) {
        // The answer here is final: a scan code without a table entry gives an empty result and is
        // not tried by `Qt::Key`, which depends on the layout. For example, scan code 38 is evdev
        // 30 and gives 65, the US position of A, even when a French layout types Q there.
        return Find(kEvdevKeys, static_cast<int>(native - kEvdevOffset));
    }
    const int key = event.key();
    // Has to come before the general lookups, which would take keypad keys for their twins on the
    // main block: Key_1 would give 49 and Key_End 35, where both mean keypad 97. A keypad key
    // missing from this table goes on to those lookups, so Key_Equal still gives 187.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (auto code = Find(kKeypadKeys, key)) {
            return code;
        }
    }
    if (IsAsciiKey(key)) {
        // The cast loses nothing, as the highest value let through is Key_Z, 90.
        return static_cast<std::uint8_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // The function keys are consecutive in both numberings: F5 is four past F1 and gives 112 +
        // 4 = 116, the same as evdev code 63 in the table above.
        return static_cast<std::uint8_t>(kF1Key + (key - Qt::Key_F1));
    }
    return Find(kQtKeys, key);
}

// Starts from the modifiers Qt reports, then sets or clears the one bit that belongs to the key of
// this event. An empty `keyCode` leaves the reported modifiers as they are.
std::uint8_t ModifierState(const QKeyEvent& event, std::optional<std::uint8_t> keyCode) {
    const Qt::KeyboardModifiers held = event.modifiers();
    std::uint8_t state = 0;
    if (held.testFlag(Qt::ShiftModifier)) {
        state |= keys::kShiftDown;
    }
    if (held.testFlag(Qt::ControlModifier)) {
        state |= keys::kCtrlDown;
    }
    if (held.testFlag(Qt::AltModifier)) {
        state |= keys::kAltDown;
    }
    // The platform may report the modifiers as they were before the event. If Ctrl is held and
    // Shift goes down, a reported state of 2 becomes 3; when Shift comes up again, a reported 3
    // becomes 2.
    if (keyCode && keys::IsModifierKey(*keyCode)) {
        // Whatever is neither Shift nor Ctrl counts as Alt here, so a further key accepted by
        // IsModifierKey would need a case of its own.
        const std::uint8_t own = *keyCode == keys::kShiftKey  ? keys::kShiftDown
                                 : *keyCode == keys::kCtrlKey ? keys::kCtrlDown
                                                              : keys::kAltDown;
        if (event.type() == QEvent::KeyPress) {
            state |= own;
        } else {
            // `~` widens the byte to an int; the cast brings the mask back to eight bits.
            state &= static_cast<std::uint8_t>(~own);
        }
    }
    return state;
}

}  // namespace talverk::app
