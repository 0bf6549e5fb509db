#pragma once

namespace talverk::app {

// What assistive technology sees of the window where Qt's own view of a widget falls short: the
// window is a frame, not a filler; a drop-down list (DropDownBox) is called by its caption and
// labelled by the widget that names it, says its item as its value, and takes the focus when asked
// to. Installed once; later calls do nothing.
void InstallAccessibleFaces();

}  // namespace talverk::app
