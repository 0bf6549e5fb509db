#include "app/qt/qt_message_box.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>

namespace talverk::app {

void QtMessageBox::showMessage(std::string_view text) {
    QWidget* over = QApplication::activeWindow();
    // The program's reasons are written to follow "talverk-cli: "; alone they begin a sentence.
    QString sentence = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
    }
    QMessageBox box(QMessageBox::NoIcon, over != nullptr ? over->windowTitle() : QString(),
                    sentence, QMessageBox::Ok, over);
    // A transfer's busy pointer would tell the user to wait for a box that waits for them.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

}  // namespace talverk::app
