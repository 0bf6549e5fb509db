#pragma once

#include <memory>

#include "link/port_driver.hpp"
#include "ports/helper_launch.hpp"

namespace talverk::ports {

// The driver that reaches this PC's keyboard controller. On Linux it goes through the port helper
// `launch` names. On Windows it needs the Talverk port driver, which is not there yet: it never
// opens, and says so.
std::unique_ptr<link::PortDriver> ControllerPortDriver(const HelperLaunch& launch);

}  // namespace talverk::ports
