/*
 * Changes a panel's text and notifies only when the text differs.
 */
#include "form/status_panel_bar.hpp"

namespace talverk::form {

void StatusPanelBar::show(std::string& panel, std::string_view text) {
    if (panel != text) {
        panel = text;
        notify(Property::kText);
    }
}

void StatusPanelBar::ShowFile(std::string_view name, std::string_view path) {
    // The path goes first, so the name's notification already finds the matching path.
    show(filePath_, path);
    show(fileName_, name);
}

}  // namespace talverk::form
