/*
 * Stores the state common to the controls and reports each real change to the form, which also
 * keeps track of the focus owner.
 */
#include "form/control.hpp"

namespace talverk::form {

// The row is kept by reference, so it must outlive the control.
Control::Control(Form& form, const ControlRow& row)
    : form_(form), row_(row), caption_(row.caption), tabStop_(StartsAsTabStop(row.kind)) {
    form_.add(*this);
}

void Control::setCaption(std::string_view caption) {
    if (caption_ != caption) {
        caption_ = caption;
        notify(Property::kCaption);
    }
}

void Control::setToolTip(std::string_view toolTip) {
    if (toolTip_ != toolTip) {
        toolTip_ = toolTip;
        notify(Property::kToolTip);
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    notify(Property::kEnabled);
    // enabled_ is already false here, so a setFocus call made while the focus moves cannot take it
    // back.
    if (!enabled_) {
        form_.dropFocus(*this);
    }
}

void Control::setTabStop(bool tabStop) {
    if (tabStop_ != tabStop) {
        tabStop_ = tabStop;
        notify(Property::kTabStop);
    }
}

void Control::setFocus() {
    if (enabled_ && TakesFocus(row_.kind) && !hasFocus()) {
        form_.giveFocus(*this);
    }
}

}  // namespace talverk::form
