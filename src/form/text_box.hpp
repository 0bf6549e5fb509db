#pragma once

#include <cstddef>

#include "form/text_control.hpp"

namespace talverk::form {

// An editable text box with a caret. Caret and selection count characters, not bytes.
class TextBox final : public TextControl {
  public:
    using TextControl::TextControl;

    // Both stay within the text, also after the text has become shorter.
    std::size_t selectionStart() const;
    std::size_t selectionLength() const;
    // Where the user or code puts the caret; clamped to the text.
    void setSelection(std::size_t start, std::size_t length);

  private:
    std::size_t characterCount() const;

    std::size_t selectionStart_ = 0;
    std::size_t selectionLength_ = 0;
};

}  // namespace talverk::form
