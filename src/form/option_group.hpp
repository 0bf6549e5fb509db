#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "form/control.hpp"

namespace talverk::form {

class OptionGroup;

// One option button; its group knows which one is selected.
class OptionButton final : public Control {
  public:
    OptionButton(Form& form, const ControlRow& row, OptionGroup& group);

    bool selected() const;
    // A click on the button and a mouse button let go over it, as the group takes them.
    void select();
    void mouseButtonReleased();

  private:
    friend class OptionGroup;

    OptionGroup& group_;
};

inline constexpr int kNoOption = -1;

// A row of option buttons of which at most one is selected. Its one procedure takes the option's
// index and runs when an option becomes selected, and again on every mouse-button release over
// an option, selected or not.
class OptionGroup {
  public:
    using Procedure = std::function<void(int index)>;

    // One button per row, the row's index being the button's.
    OptionGroup(Form& form, std::span<const ControlRow* const> rows);
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;

    std::size_t size() const { return buttons_.size(); }
    OptionButton& operator[](std::size_t index) { return *buttons_[index]; }
    const OptionButton& operator[](std::size_t index) const { return *buttons_[index]; }

    int selected() const { return selected_; }
    // A user's click and a selection made by code alike; false, and no change, for an index the
    // group does not have.
    bool select(int index);
    // A mouse button let go over an option; a disabled option receives none.
    void releaseOver(int index);
    void setProcedure(Procedure procedure) { procedure_ = std::move(procedure); }

  private:
    std::vector<std::unique_ptr<OptionButton>> buttons_;
    int selected_ = kNoOption;
    Procedure procedure_;
};

}  // namespace talverk::form
