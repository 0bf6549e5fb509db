#pragma once

#include <functional>

class QWidget;

namespace talverk::bench {

// Waits, in a running QApplication, until a window has first been painted and put on the screen,
// then prints "painted <CLOCK_MONOTONIC nanoseconds> <Qt platform>" on stdout, hands the window
// to `andThen` and ends the program.
void ReportFirstPaint(std::function<void(QWidget& window)> andThen = {});

}  // namespace talverk::bench
