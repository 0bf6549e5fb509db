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
            widget_.setToolTip(FromUtf8(control_.toolTip()));
            return;
        case form::Property::kEnabled:
            widget_.setEnabled(control_.enabled());
            return;
        case form::Property::kTabStop:
            showTabStop();
            return;
        case form::Property::kFocus:
            showFocus();
            return;
    }
}

void ControlBinding::showTabStop() {
    if (!form::TakesFocus(control_.row().kind)) {
        return;
    }
    const Qt::FocusPolicy policy = control_.tabStop() ? Qt::StrongFocus : Qt::ClickFocus;
    widget_.setFocusPolicy(policy);
    // The tab control's focus sits on its tab bar.
    focusWidget().setFocusPolicy(policy);
}

void ControlBinding::showFocus() {
    QWidget& target = focusWidget();
    if (control_.hasFocus() && QApplication::focusWidget() != &target) {
        target.setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace talverk::app
