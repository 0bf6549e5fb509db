#pragma once

#include <string_view>

namespace talverk::form {

enum class ControlKind {
    kWindow,
    kTabControl,
    kStatusBar,
    kButton,
    kFrame,
    kLabel,
    kCheckBox,
    kOption,
    kDropDownList,
    kTextBox,
    // A read-only text box in which key presses are captured instead of typed.
    kKeyBox,
};

constexpr bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::kWindow:
        case ControlKind::kStatusBar:
        case ControlKind::kFrame:
        case ControlKind::kLabel:
            return false;
        case ControlKind::kTabControl:
        case ControlKind::kButton:
        case ControlKind::kCheckBox:
        case ControlKind::kOption:
        case ControlKind::kDropDownList:
        case ControlKind::kTextBox:
        case ControlKind::kKeyBox:
            return true;
    }
    return false;
}

// Option buttons are never tab stops: Space on one would change a setting unseen, and the Tab key
// is meant to reach the key boxes as a key.
constexpr bool StartsAsTabStop(ControlKind kind) {
    return TakesFocus(kind) && kind != ControlKind::kOption;
}

// Pixels at 96 dots per inch, relative to the container. A width or height of 0 leaves the
// control at its natural size.
struct Place {
    int left;
    int top;
    int width = 0;
    int height = 0;
};

struct Look {
    bool readOnly = false;
    bool multiLine = false;
    bool verticalScrollBar = false;
    bool redText = false;
};

inline constexpr int kNoIndex = -1;
// The page of controls outside the tab control.
inline constexpr int kWindowLevel = -1;
inline constexpr double kWindowFontPoints = 9.0;
inline constexpr double kControlFontPoints = 9.75;

// One control of the window as it is created.
struct ControlRow {
    std::string_view name;
    // Position in an indexed family such as PrefixCheck(0..2); kNoIndex for a single control.
    int index;
    ControlKind kind;
    std::string_view caption;
    // Tab page 0 to 2, or kWindowLevel.
    int page;
    // The frame that holds the control; empty when it sits on its page or on the window.
    std::string_view frame;
    Place place;
    double fontPoints = kControlFontPoints;
    Look look{};
};

}  // namespace talverk::form
