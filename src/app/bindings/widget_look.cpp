/*
 * Builds the form's font and recolours single widgets; each colour change edits a copy of the
 * widget's palette, so its other roles stay.
 */
#include "app/bindings/widget_look.hpp"

#include <QPalette>

#include "app/bindings/model_text.hpp"
#include "form/control_catalogue.hpp"

namespace talverk::app {

QFont ArialFont(double points) {
    QFont font(FromUtf8(form::kFontFamily));
    font.setPointSizeF(points);
    return font;
}

void MakeRed(QWidget& widget) {
    QPalette red = widget.palette();
    // Editors draw with Text, labels with WindowText; setting both serves either kind.
    red.setColor(QPalette::Text, Qt::red);
    red.setColor(QPalette::WindowText, Qt::red);
    widget.setPalette(red);
}

void MakeGrey(QWidget& widget) {
    QPalette grey = widget.palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    widget.setPalette(grey);
}

}  // namespace talverk::app
