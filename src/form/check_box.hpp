#pragma once

#include "form/control.hpp"

namespace talverk::form {

class CheckBox final : public Control {
  public:
    using Control::Control;

    bool checked() const { return checked_; }
    // A user's click and a value set by code alike.
    void setChecked(bool checked);
    void onChange(Handler handler) { changeHandler_ = std::move(handler); }

  private:
    bool checked_ = false;
    Handler changeHandler_;
};

}  // namespace talverk::form
