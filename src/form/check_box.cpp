/*
 * Stores a changed value, notifies the form, then runs the change handler.
 */
#include "form/check_box.hpp"

namespace talverk::form {

void CheckBox::setChecked(bool checked) {
    if (checked_ == checked) {
        return;
    }
    checked_ = checked;
    notify(Property::kValue);
    Run(changeHandler_);
}

}  // namespace talverk::form
