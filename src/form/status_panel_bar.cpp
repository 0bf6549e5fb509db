#include "form/status_panel_bar.hpp"

namespace talverk::form {

void StatusPanelBar::show(std::string& panel, std::string_view text) {
    if (panel != text) {
        panel = text;
        notify(Property::kText);
    }
}

}  // namespace talverk::form
