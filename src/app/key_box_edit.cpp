#include "app/key_box_edit.hpp"

#include <QKeyEvent>

#include "app/virtual_key.hpp"

namespace talverk::app {

KeyBoxEdit::KeyBoxEdit(form::KeyBox& box, QWidget* parent) : QLineEdit(parent), box_(box) {
    setReadOnly(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    setPalette(grey);
}

bool KeyBoxEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut or mnemonic takes a key meant for the box.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const bool press = event->type() == QEvent::KeyPress;
            const std::optional<std::uint8_t> code = VirtualKeyCode(key);
            if (code && (press || !key.isAutoRepeat())) {
                const std::uint8_t modifiers = ModifierState(key, code);
                if (press) {
                    box_.keyPress(*code, modifiers);
                } else {
                    box_.keyRelease(*code, modifiers);
                }
            }
            event->accept();
            return true;
        }
        case QEvent::FocusOut:
            // The keyboard went elsewhere, perhaps to a dialog while the model kept the focus.
            box_.forgetPressedKeys();
            return QLineEdit::event(event);
        default:
            return QLineEdit::event(event);
    }
}

void KeyBoxEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    box_.doubleClick();
    event->accept();
}

}  // namespace talverk::app
