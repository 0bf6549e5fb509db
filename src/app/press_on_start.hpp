#pragma once

#include <QWidget>

namespace talverk::app {

// Where nobody can click (a test on a machine without a desktop), TALVERK_SETUP_PRESS may name a
// button of `window`, e.g. ReadEEPROMCmdBtn; it is pressed once the event loop runs.
void PressOnStart(QWidget& window);

}  // namespace talverk::app
