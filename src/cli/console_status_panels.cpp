#include "cli/console_status_panels.hpp"

#include <ostream>

namespace talverk::cli {

void ConsoleStatusPanels::ShowStatus(std::string_view text) {
    show("Status", status_, text);
}

void ConsoleStatusPanels::ShowFileName(std::string_view text) {
    show("Filename", fileName_, text);
}

void ConsoleStatusPanels::ShowKeyboardStatus(std::string_view text) {
    show("Keyboard Status", keyboard_, text);
}

void ConsoleStatusPanels::ShowMouseStatus(std::string_view text) {
    show("Mouse Status", mouse_, text);
}

void ConsoleStatusPanels::show(std::string_view label, std::string& panel, std::string_view text) {
    // A panel given its own text again does not change, and a failing line would repeat one
    // message hundreds of times.
    if (text == panel) {
        return;
    }
    panel = text;
    if (!text.empty() && !silent_) {
        stream_ << label << ": " << text << '\n';
    }
}

}  // namespace talverk::cli
