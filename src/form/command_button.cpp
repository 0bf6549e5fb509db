/*
 * Runs the click handler, unless the button is disabled or has none.
 */
#include "form/command_button.hpp"

namespace talverk::form {

void CommandButton::click() {
    if (enabled()) {
        Run(clickHandler_);
    }
}

}  // namespace talverk::form
