#pragma once

#include <cstdint>

namespace talverk::form {

class Control;

// Which part of a control's state changed.
enum class Property : std::uint8_t {
    kValue,  // check mark, list position, selected option, current tab
    kText,
    kSelection,  // caret and selection of a text box
    kItems,
    kCaption,
    kToolTip,
    kEnabled,
    kTabStop,
    kFocus,
};

// How a view mirrors the form. It is told after every change of state, before the change
// handler of the control runs, and reads the new state from the control.
class FormObserver {
  public:
    virtual ~FormObserver() = default;

    virtual void controlChanged(const Control& control, Property property) = 0;
};

}  // namespace talverk::form
