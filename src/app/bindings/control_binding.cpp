#include "app/bindings/control_binding.hpp"

#include <QApplication>
#include <QSignalBlocker>
#include <string>

#include "app/bindings/control_object_name.hpp"
#include "app/bindings/model_text.hpp"
#include "app/bindings/widget_look.hpp"
#include "form/control_names.hpp"

namespace talverk::app {

ControlBinding::ControlBinding(const form::Control& control, QWidget& widget)
    : control_(control), widget_(widget) {
    const form::ControlRow& row = control.row();
    widget_.setObjectName(ControlObjectName(row));
    // Most controls share their parent's font: setting it again costs a font change through the
    // widget and its children for nothing.
    if (const QFont font = ArialFont(row.fontPoints); widget_.font() != font) {
        widget_.setFont(font);
    }
    if (row.look.redText) {
        MakeRed(widget_);
    }
    if (const std::string name = form::ControlName(row); !name.empty()) {
        widget_.setAccessibleName(FromUtf8(name));
    }
    // Every control that takes the focus is a tab stop, whatever the model's tab stop says: a
    // keyboard-only user must reach each of them, and nothing stored depends on it. An option
    // group makes itself one stop (see OptionRadio).
    if (form::TakesFocus(row.kind) && row.kind != form::ControlKind::kOption) {
        widget_.setFocusPolicy(Qt::StrongFocus);
    }
}

void ControlBinding::mirror(form::Property property) {
    const QSignalBlocker blocker(&widget_);
    switch (property) {
        case form::Property::kValue:
            showValue();
            return;
        case form::Property::kText:
            showText();
            return;
        case form::Property::kSelection:
            showSelection();
            return;
        case form::Property::kItems:
            showItems();
            return;
        case form::Property::kCaption:
            showCaption();
            return;
        case form::Property::kToolTip:
            widget_.setToolTip(toolTipShown(FromUtf8(control_.toolTip())));
            return;
        case form::Property::kEnabled:
            widget_.setEnabled(control_.enabled());
            return;
        case form::Property::kTabStop:
            // Not shown: see the constructor.
            return;
        case form::Property::kFocus:
            showFocus();
            return;
    }
}

void ControlBinding::showFocus() {
    QWidget& target = focusWidget();
    if (control_.hasFocus() && QApplication::focusWidget() != &target) {
        target.setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace talverk::app
