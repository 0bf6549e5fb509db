/*
 * Runs the helper process: it answers a version request, turns down other arguments, or serves one
 * client until Serve returns. The usage text and the text from Serve go to `err`, because `out`
 * carries the responses to the client.
 */
#include "portd/port_daemon.hpp"

#include <ostream>

#include "events/blocking_pump.hpp"
#include "portd/serve_client.hpp"
#include "ports/hardware_port_driver.hpp"
#include "sys/fd_io.hpp"
#include "version/program_version.hpp"

namespace talverk::portd {

int RunPortDaemon(const std::vector<std::string>& args, int in, int out, std::ostream& err) {
    if (args == std::vector<std::string>{"--version"}) {
        return sys::WriteFully(out, version::VersionLine("talverk-portd") + '\n') ? kExitOk
                                                                                  : kExitFailed;
    }
    if (!args.empty()) {
        err << "usage: talverk-portd [--version]\n"
               "Started by talverk-setup and talverk-cli; speaks to them on its standard input "
               "and output.\n";
        return kExitUsage;
    }
    // Comes before the driver exists, so signal handling is arranged before any port is used.
    KeepServingThroughSignals(in);
    ports::HardwarePortDriver driver;
    events::BlockingPump pump;
    err << Serve(driver, pump, in, out);
    return kExitOk;
}

}  // namespace talverk::portd
