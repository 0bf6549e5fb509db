/*
 * Shows a text, unchanged, in a modal box titled like the active window, or untitled and without a
 * parent when no window is active.
 */
#include "app/qt_message_box.hpp"

#include <QApplication>
#include <QMessageBox>

namespace talverk::app {

void QtMessageBox::showMessage(std::string_view text) {
    QWidget* over = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, over != nullptr ? over->windowTitle() : QString(),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, over);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Runs a nested event loop until the box is closed, so timers and other events are handled
    // before this method returns.
    box.exec();
}

}  // namespace talverk::app
