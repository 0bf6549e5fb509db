#pragma once

#include "editor/message_box.hpp"

namespace talverk::app {

// A modal box with an OK button over the active window, named "MessageBox". Its text begins
// with a capital.
class QtMessageBox final : public editor::MessageBox {
  public:
    void showMessage(std::string_view text) override;
};

}  // namespace talverk::app
