/*
 * Carries text and selection between the model's text boxes and two kinds of Qt editor. Edits and
 * caret moves reach the model through signals; showText and showSelection bring the model's state
 * back. Text is written to a widget only when it differs from what is shown, which keeps the caret
 * and stops the two sides from calling each other endlessly.
 */
#include "app/bindings/text_box_binding.hpp"

#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>

#include "app/bindings/model_text.hpp"
#include "app/bindings/widget_look.hpp"

namespace talverk::app {
namespace {

// A text box of several lines that can be typed in takes Tab as a character; Ctrl+Tab and
// Ctrl+Shift+Tab leave it, as in the multi-line boxes of the desktops.
class MultiLineEdit final : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (tab && event->modifiers().testFlag(Qt::ControlModifier) && !isReadOnly()) {
            // Shift with Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier; both
            // mean backwards.
            const bool back =
                event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
            // Called on QWidget by name because QPlainTextEdit's own version refuses to move the
            // focus while Tab is a character.
            QWidget::focusNextPrevChild(!back);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

}  // namespace

TextBoxBinding::TextBoxBinding(form::TextBox& box, QWidget& parent)
    : KindBinding(box, *new QLineEdit(&parent)) {
    // textEdited fires for the user's edits but not for setText, so showText does not echo into
    // the model.
    connect(&QLineEdit::textEdited,
            [this](const QString& text) { model().setText(text.toStdString()); });
    connect(&QLineEdit::cursorPositionChanged, [this] {
        const QLineEdit& line = view();
        const bool selected = line.hasSelectedText();
        // Without a selection selectionStart is -1, which would become a huge unsigned number, so
        // the caret stands in with length 0. Characters 2 to 4 selected backwards leave the caret
        // at 2 and give start 2, length 3.
        model().setSelection(
            static_cast<std::size_t>(selected ? line.selectionStart() : line.cursorPosition()),
            static_cast<std::size_t>(selected ? line.selectionLength() : 0));
    });
}

void TextBoxBinding::showText() {
    ShowLineText(view(), model());
}

void TextBoxBinding::showSelection() {
    const auto start = static_cast<int>(model().selectionStart());
    // A length of 0 just places the caret at start.
    view().setSelection(start, static_cast<int>(model().selectionLength()));
}

MultiLineTextBinding::MultiLineTextBinding(form::TextBox& box, QWidget& parent)
    : KindBinding(box, *new MultiLineEdit(&parent)) {
    const form::Look& look = box.row().look;
    QPlainTextEdit& edit = view();
    edit.setReadOnly(look.readOnly);
    edit.setVerticalScrollBarPolicy(look.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
    if (look.readOnly) {
        MakeGrey(edit);
    }
    // textChanged fires for setPlainText as well as for typing, so showText leads back into
    // setText here.
    connect(&QPlainTextEdit::textChanged,
            [this] { model().setText(view().toPlainText().toStdString()); });
    connect(&QPlainTextEdit::cursorPositionChanged, [this] {
        const QTextCursor cursor = view().textCursor();
        model().setSelection(
            static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart()));
    });
}

void MultiLineTextBinding::showText() {
    const QString text = Shown(model().text());
    // Both sides use LF by now, so a model text of a, CR LF, b equals a shown a, LF, b.
    // setPlainText would move the caret to the start and drop the undo history.
    if (view().toPlainText() != text) {
        view().setPlainText(text);
    }
}

void MultiLineTextBinding::showSelection() {
    QPlainTextEdit& edit = view();
    // The document counts one character more than its text, the end of the last block.
    const int last = edit.document()->characterCount() - 1;
    const auto start = static_cast<int>(model().selectionStart());
    const auto end = static_cast<int>(model().selectionStart() + model().selectionLength());
    QTextCursor cursor = edit.textCursor();
    // A position past the end would be refused, so both ends are clamped. For the text abc last is
    // 3; start 2 with length 5 gives an end of 7, cut to 3, and selects c.
    cursor.setPosition(std::min(start, last));
    cursor.setPosition(std::min(end, last), QTextCursor::KeepAnchor);
    // textCursor returned a copy; the edit's own selection changes only here.
    edit.setTextCursor(cursor);
}

void ShowLineText(QLineEdit& line, const form::TextControl& model) {
    const QString text = Shown(model.text());
    // setText would send the caret to the end even for an equal text.
    if (line.text() != text) {
        line.setText(text);
    }
}

}  // namespace talverk::app
