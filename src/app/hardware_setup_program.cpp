#include "app/hardware_setup_program.hpp"

#include "link/controller_lock.hpp"
#include "link/helper_port_driver.hpp"

namespace talverk::app {

SetupProgram HardwareSetupProgram() {
    return {.name = "talverk-setup",
            .lockPath = link::kControllerLockPath,
            .heldElsewhere =
                "the keyboard controller is in use by another program, such as "
                "talverk-cli read or write or another user's talverk-setup",
            .captionSuffix = {},
            .makeDriver = [] { return std::make_unique<link::HelperPortDriver>(); }};
}

}  // namespace talverk::app
