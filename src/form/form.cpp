/*
 * Tracks the one focus owner of a window and passes state changes to the view, if one is attached.
 */
#include "form/form.hpp"

#include "form/control.hpp"

namespace talverk::form {

void Form::notify(const Control& control, Property property) const {
    if (observer_ != nullptr) {
        observer_->controlChanged(control, property);
    }
}

void Form::giveFocus(Control& control) {
    Control* previous = focus_;
    // The owner changes before anyone is told, so the view and focusLost already see the new one.
    focus_ = &control;
    if (previous != nullptr) {
        notify(*previous, Property::kFocus);
        previous->focusLost();
    }
    notify(control, Property::kFocus);
    control.focusGained();
}

void Form::dropFocus(Control& control) {
    if (focus_ == &control) {
        focus_ = nullptr;
        notify(control, Property::kFocus);
        control.focusLost();
    }
}

}  // namespace talverk::form
