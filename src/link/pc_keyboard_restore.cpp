/*
 * Opens the driver, holds the controller in a scoped guard and resets the keyboard; true does not
 * tell whether that reset succeeded.
 */
#include "link/pc_keyboard_restore.hpp"

#include "link/controller_commands.hpp"
#include "link/exclusive_use.hpp"

namespace talverk::link {

bool RestorePcKeyboard(PortAccess& ports) {
    if (!ports.OpenPortDriver()) {
        return false;
    }
    const ExclusiveUse controller(ports.driver());
    if (!controller.held()) {
        ports.panels().ShowStatus(kProgramError);
        return false;
    }
    ControllerCommands(ports).ResetKeyboard();
    return true;
}

}  // namespace talverk::link
