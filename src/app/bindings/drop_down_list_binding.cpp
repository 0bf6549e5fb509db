/*
 * Fills a combo box from the model's items and hands the user's picks back as positions.
 */
#include "app/bindings/drop_down_list_binding.hpp"

namespace talverk::app {

DropDownListBinding::DropDownListBinding(form::DropDownList& list, QWidget& parent)
    : KindBinding(list, *new DropDownBox(&parent)) {
    forwardValue(&DropDownBox::activated, &form::DropDownList::setPosition);
}

void DropDownListBinding::showValue() {
    view().setCurrentIndex(model().position());
}

void DropDownListBinding::showItems() {
    view().clear();
    for (const std::string& item : model().items()) {
        view().addItem(QString::fromStdString(item));
    }
    // Refilling makes the first item current, so the model's position is set again.
    showValue();
}

}  // namespace talverk::app
