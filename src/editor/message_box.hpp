#pragma once

#include <string_view>

namespace talverk::editor {

// A message box with an OK button; returns once the user has closed it.
class MessageBox {
  public:
    virtual ~MessageBox() = default;

    virtual void showMessage(std::string_view text) = 0;
};

}  // namespace talverk::editor
