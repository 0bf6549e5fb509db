#include <cctype>
#include <iostream>
#include <string>

#include "app/qt_message_box.hpp"
#include "app/setup_program.hpp"
#include "link/controller_lock.hpp"
#include "link/helper_port_driver.hpp"

namespace {

// The Status panel keeps its fixed texts; a keyboard that may be left disabled, and how to get it
// back, is told in a box of its own and on the error output.
void TellKeyboardLost(const std::string& text) {
    std::cerr << "talverk-setup: " << text << '\n';
    std::string sentence = text;
    sentence.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    talverk::app::QtMessageBox().showMessage(sentence);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace talverk;
    return app::RunSetupProgram(
        argc, argv, {.lockPath = link::kControllerLockPath, .captionSuffix = {}, .makeDriver = [] {
                         return std::make_unique<link::HelperPortDriver>(
                             link::HelperLaunch{.keyboardLost = TellKeyboardLost});
                     }});
}
