/*
 * Here the launch settings go unused, and the driver returned never opens.
 */
#include "ports/controller_port_driver.hpp"

#include "ports/windows/missing_port_driver.hpp"

namespace talverk::ports {

std::unique_ptr<link::PortDriver> ControllerPortDriver(const HelperLaunch&) {
    return std::make_unique<MissingPortDriver>();
}

}  // namespace talverk::ports
