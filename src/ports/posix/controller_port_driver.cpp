/*
 * Here the controller is reached through a helper, started as the launch settings say.
 */
#include "ports/controller_port_driver.hpp"

#include "ports/helper_port_driver.hpp"

namespace talverk::ports {

std::unique_ptr<link::PortDriver> ControllerPortDriver(const HelperLaunch& launch) {
    return std::make_unique<HelperPortDriver>(launch);
}

}  // namespace talverk::ports
