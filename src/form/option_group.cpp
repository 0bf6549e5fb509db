/*
 * Keeps the selection of a row of option buttons in one place, the group. A button holds no state
 * of its own: it compares the group's selection with its row index, and hands clicks and releases
 * back to the group under that index.
 */
#include "form/option_group.hpp"

namespace talverk::form {

OptionButton::OptionButton(Form& form, const ControlRow& row, OptionGroup& group)
    : Control(form, row), group_(group) {}

bool OptionButton::selected() const {
    return group_.selected() == row().index;
}

void OptionButton::select() {
    group_.select(row().index);
}

void OptionButton::mouseButtonReleased() {
    group_.releaseOver(row().index);
}

OptionGroup::OptionGroup(Form& form, std::span<const ControlRow* const> rows) {
    for (const ControlRow* row : rows) {
        // Buttons are looked up by position but name themselves by row index, so the rows must
        // arrive in index order, starting at 0.
        buttons_.push_back(std::make_unique<OptionButton>(form, *row, *this));
    }
}

bool OptionGroup::select(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) {
        return false;
    }
    // Selecting the current option again succeeds without notifying or running the procedure.
    if (selected_ == index) {
        return true;
    }
    const int previous = selected_;
    // Stored before either notification, so both buttons already answer selected() correctly when
    // they are redrawn or queried.
    selected_ = index;
    if (previous != kNoOption) {
        buttons_[previous]->notify(Property::kValue);
    }
    buttons_[index]->notify(Property::kValue);
    if (procedure_) {
        procedure_(index);
    }
    return true;
}

void OptionGroup::releaseOver(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size()) || !buttons_[index]->enabled()) {
        return;
    }
    if (procedure_) {
        procedure_(index);
    }
}

}  // namespace talverk::form
