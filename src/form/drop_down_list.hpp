#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/control.hpp"

namespace talverk::form {

// Position of a list that shows no item.
inline constexpr int kNoPosition = -1;

// A list the user can only pick from.
class DropDownList final : public Control {
  public:
    using Control::Control;

    std::span<const std::string> items() const { return items_; }
    // Replaces the items; the list then shows none of them.
    void setItems(std::span<const std::string_view> items);

    int position() const { return position_; }
    // A user's pick and a position set by code alike; false, and no change, for a position the
    // list does not have.
    bool setPosition(int position);
    void onChange(Handler handler) { changeHandler_ = std::move(handler); }

  private:
    std::vector<std::string> items_;
    int position_ = kNoPosition;
    Handler changeHandler_;
};

}  // namespace talverk::form
