#include "app/bindings/key_box_edit.hpp"

#include <QKeyEvent>

#include "app/bindings/widget_look.hpp"
#include "app/qt/virtual_key.hpp"

namespace talverk::app {

KeyBoxEdit::KeyBoxEdit(form::KeyBox& box, events::EventPump& pump, QWidget* parent)
    : QLineEdit(parent),
      box_(box),
      releases_(pump, [&box](std::uint8_t keyCode, std::uint8_t modifiers) {
          box.keyRelease(keyCode, modifiers);
      }) {
    setReadOnly(true);
    // Copy and Select All are of no use here, and the Menu key is a key to capture.
    setContextMenuPolicy(Qt::PreventContextMenu);
    MakeGrey(*this);
}

bool KeyBoxEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut or mnemonic takes a key meant for the box.
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (leave(static_cast<const QKeyEvent&>(*event))) {
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
            key(static_cast<const QKeyEvent&>(*event));
            event->accept();
            return true;
        case QEvent::FocusOut:
            // The keyboard is elsewhere now, perhaps in a dialog while the model keeps the focus.
            releases_.flush();
            box_.forgetPressedKeys();
            break;
        case QEvent::FocusAboutToChange:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A waiting release comes before whatever the click or the focus change sets off.
            releases_.flush();
            break;
        default:
            break;
    }
    return QLineEdit::event(event);
}

bool KeyBoxEdit::leave(const QKeyEvent& key) {
    const bool alone = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!alone || (key.key() != Qt::Key_PageDown && key.key() != Qt::Key_PageUp)) {
        return false;
    }
    focusNextPrevChild(key.key() == Qt::Key_PageDown);
    return true;
}

void KeyBoxEdit::key(const QKeyEvent& key) {
    const std::optional<std::uint8_t> code = VirtualKeyCode(key);
    if (!code) {
        releases_.flush();
        return;
    }
    const std::uint8_t modifiers = ModifierState(key, code);
    if (key.type() == QEvent::KeyPress) {
        releases_.press(*code, key.timestamp());
        box_.keyPress(*code, modifiers);
    } else if (!key.isAutoRepeat()) {
        releases_.release(*code, modifiers, key.timestamp());
    }
}

void KeyBoxEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    box_.doubleClick();
    event->accept();
}

}  // namespace talverk::app
