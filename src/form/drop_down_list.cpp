/*
 * Changes a list's items and position, telling the view before the change handler runs.
 */
#include "form/drop_down_list.hpp"

namespace talverk::form {

void DropDownList::setItems(std::span<const std::string_view> items) {
    items_.assign(items.begin(), items.end());
    notify(Property::kItems);
    // Until this call position() still gives the old position, which may lie past the end of the
    // new items.
    setPosition(kNoPosition);
}

bool DropDownList::setPosition(int position) {
    if (position < kNoPosition || position >= static_cast<int>(items_.size())) {
        return false;
    }
    if (position_ != position) {
        position_ = position;
        notify(Property::kValue);
        Run(changeHandler_);
    }
    return true;
}

}  // namespace talverk::form
