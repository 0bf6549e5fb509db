// The yardstick of bench/startup: an empty window of the setup window's fixed client size.

#include <QApplication>
#include <QWidget>

#include "first_paint_probe.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    talverk::bench::ReportFirstPaint();
    QWidget window;
    window.setFixedSize(805, 581);
    window.show();
    return QApplication::exec();
}
