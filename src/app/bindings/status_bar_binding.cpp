/*
 * Routes showText to showPanels, which refreshes the four value panels together, whichever text
 * changed.
 */
#include "app/bindings/status_bar_binding.hpp"

namespace talverk::app {

StatusBarBinding::StatusBarBinding(const form::StatusPanelBar& bar, QWidget& parent)
    : KindBinding(bar, *new StatusBarWidget(&parent)) {}

void StatusBarBinding::showText() {
    view().showPanels(model());
}

}  // namespace talverk::app
