#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/bindings/control_binding.hpp"
#include "form/text_box.hpp"

namespace talverk::app {

// A one-line text box; typing and moving the caret set the model's text and selection.
class TextBoxBinding final : public KindBinding<form::TextBox, QLineEdit> {
  public:
    TextBoxBinding(form::TextBox& box, QWidget& parent);

  private:
    void showText() override;
    void showSelection() override;
};

// A text box of several lines, read-only and grey or editable as its look says; Ctrl+Tab leaves an
// editable one, where Tab is a character.
class MultiLineTextBinding final : public KindBinding<form::TextBox, QPlainTextEdit> {
  public:
    MultiLineTextBinding(form::TextBox& box, QWidget& parent);

  private:
    void showText() override;
    void showSelection() override;
};

// The model's text in a one-line box; left alone when it already shows it, caret and all.
void ShowLineText(QLineEdit& line, const form::TextControl& model);

}  // namespace talverk::app
