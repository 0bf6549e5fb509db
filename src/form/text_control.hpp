#pragma once

#include <string>
#include <string_view>

#include "form/control.hpp"

namespace talverk::form {

// A control that shows a text (UTF-8) and tells of every change of it.
class TextControl : public Control {
  public:
    using Control::Control;

    const std::string& text() const { return text_; }
    // Typing and a text set by code alike.
    void setText(std::string_view text);
    void onChange(Handler handler) { changeHandler_ = std::move(handler); }

  private:
    std::string text_;
    Handler changeHandler_;
};

}  // namespace talverk::form
