/*
 * Gives the user the reason why no reader can be reached here, and names the option that needs no
 * driver.
 */
#include "ports/windows/missing_port_driver.hpp"

namespace talverk::ports {

std::string MissingPortDriver::failureMessage() const {
    return "no port driver installed: reading and writing a reader on this PC needs the Talverk "
           "port driver (talverk-ports.sys) that the Windows installer of talverk-setup installs; "
           "--simulated-reader works without it";
}

}  // namespace talverk::ports
