/*
 * Tracks the current page and runs one handler when it changes, another when a mouse button is
 * released over the enabled strip.
 */
#include "form/tab_strip.hpp"

namespace talverk::form {

// Only a view of the captions is kept, so their storage must outlive the strip.
TabStrip::TabStrip(Form& form, const ControlRow& row, std::span<const std::string_view> tabCaptions)
    : Control(form, row), tabCaptions_(tabCaptions) {}

bool TabStrip::setCurrentTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(tabCaptions_.size())) {
        return false;
    }
    if (currentTab_ != tab) {
        // Stored first, so the notification and the handler see the new page.
        currentTab_ = tab;
        notify(Property::kValue);
        Run(changeHandler_);
    }
    return true;
}

void TabStrip::mouseButtonReleased() {
    if (enabled()) {
        Run(mouseHandler_);
    }
}

}  // namespace talverk::form
