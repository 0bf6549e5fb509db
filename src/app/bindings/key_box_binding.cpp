/*
 * Joins a key box's model to its KeyBoxEdit, showing its text and extending its tool tip.
 */
#include "app/bindings/key_box_binding.hpp"

#include "app/bindings/text_box_binding.hpp"

namespace talverk::app {

KeyBoxBinding::KeyBoxBinding(form::KeyBox& box, QWidget& parent, events::EventPump& pump)
    : KindBinding(box, *new KeyBoxEdit(box, pump, &parent)) {}

void KeyBoxBinding::showText() {
    ShowLineText(view(), model());
}

QString KeyBoxBinding::toolTipShown(QString toolTip) const {
    // An empty tip stays empty, so no tip pops up.
    if (toolTip.isEmpty()) {
        return toolTip;
    }
    return toolTip + QLatin1Char(' ') + QLatin1String(KeyBoxEdit::kWayOut);
}

}  // namespace talverk::app
