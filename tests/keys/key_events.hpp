#pragma once

#include <cstdint>
#include <vector>

namespace talverk::keys::fakes {

// One thing the user does in a key box.
struct KeyEvent {
    enum class Kind { kPress, kRelease, kDoubleClick } kind;
    std::uint8_t keyCode = 0;
    std::uint8_t modifiers = 0;
};

inline KeyEvent Press(std::uint8_t keyCode, std::uint8_t modifiers = 0) {
    return {KeyEvent::Kind::kPress, keyCode, modifiers};
}
inline KeyEvent Release(std::uint8_t keyCode, std::uint8_t modifiers = 0) {
    return {KeyEvent::Kind::kRelease, keyCode, modifiers};
}
inline KeyEvent DoubleClick() {
    return {KeyEvent::Kind::kDoubleClick};
}

// Press and release of a key without modifiers.
inline std::vector<KeyEvent> Tap(std::uint8_t keyCode) {
    return {Press(keyCode), Release(keyCode)};
}

// Alt held over keypad digits, then released.
inline std::vector<KeyEvent> AltCode(std::initializer_list<int> digits) {
    std::vector<KeyEvent> events{Press(18, 4)};
    for (int digit : digits) {
        events.push_back(Press(static_cast<std::uint8_t>(96 + digit), 4));
        events.push_back(Release(static_cast<std::uint8_t>(96 + digit), 4));
    }
    events.push_back(Release(18, 0));
    return events;
}

inline std::vector<KeyEvent> Join(std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> events;
    for (const auto& part : parts) {
        events.insert(events.end(), part.begin(), part.end());
    }
    return events;
}

// Hands events to anything with keyPress, keyRelease and doubleClick, after a leading argument
// such as the box the events are meant for.
template <class Target, class... Box>
void Send(Target& target, const std::vector<KeyEvent>& events, Box... box) {
    for (const KeyEvent& event : events) {
        switch (event.kind) {
            case KeyEvent::Kind::kPress:
                target.keyPress(box..., event.keyCode, event.modifiers);
                break;
            case KeyEvent::Kind::kRelease:
                target.keyRelease(box..., event.keyCode, event.modifiers);
                break;
            case KeyEvent::Kind::kDoubleClick:
                target.doubleClick(box...);
                break;
        }
    }
}

}  // namespace talverk::keys::fakes
