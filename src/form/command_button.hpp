#pragma once

#include "form/control.hpp"

namespace talverk::form {

class CommandButton final : public Control {
  public:
    using Control::Control;

    // A disabled button cannot be clicked.
    void click();
    void onClick(Handler handler) { clickHandler_ = std::move(handler); }

  private:
    Handler clickHandler_;
};

}  // namespace talverk::form
