/*
 * Stores a changed text, then notifies and runs the change handler; an equal text does neither.
 */
#include "form/text_control.hpp"

namespace talverk::form {

void TextControl::setText(std::string_view text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    notify(Property::kText);
    Run(changeHandler_);
}

}  // namespace talverk::form
