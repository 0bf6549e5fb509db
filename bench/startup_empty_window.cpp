// The yardsticks of bench/startup: an empty window of the setup window's fixed client size, and
// with --text the same window showing one line in the setup window's font, which is what any
// window that draws text pays for its fonts.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint_probe.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    talverk::bench::ReportFirstPaint();
    QWidget window;
    window.setFixedSize(805, 581);
    if (QCoreApplication::arguments().contains(QStringLiteral("--text"))) {
        window.setFont(QFont(QStringLiteral("Arial"), 9));
        auto* line = new QLabel(QStringLiteral("Talverk Configuration Setup"), &window);
        line->move(8, 8);
    }
    window.show();
    return QApplication::exec();
}
