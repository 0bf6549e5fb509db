/*
 * Runs the request loop of Serve against a simulated controller and a virtual clock instead of
 * real ports. Arguments are refused before anything is set up. Otherwise signals are dealt with
 * first, Serve answers until it stops, and the controller's transcript is then read for the
 * report. That report goes to `err`, since `out` carries the responses.
 */
#include "portd_sim/simulated_port_daemon.hpp"

#include <ostream>
#include <string>

#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/default_image.hpp"
#include "portd/serve_client.hpp"
#include "sys/hex_text.hpp"

namespace talverk::portd {
namespace {

// The bytes the controller took and the spans of exclusive use: "begin 64:A7 60:C3 ... end".
std::string Wire(const emulator::SimulatedController& controller) {
    std::string wire;
    for (const emulator::DriverCall& call : controller.transcript()) {
        std::string word;
        if (call.op == emulator::DriverOp::kWrite && call.ok) {
            word = sys::HexText(call.port) + ':' + sys::HexText(call.value);
        } else if (call.op == emulator::DriverOp::kBeginExclusive && call.ok) {
            word = "begin";
        } else if (call.op == emulator::DriverOp::kEndExclusive) {
            // An end is listed whether or not the call succeeded, unlike a write or a begin.
            word = "end";
        } else {
            continue;
        }
        wire += wire.empty() ? "" : " ";
        wire += word;
    }
    return wire;
}

}  // namespace

int RunSimulatedPortDaemon(const std::vector<std::string>& args, int in, int out,
                           std::ostream& err) {
    if (!args.empty()) {
        err << "usage: talverk-portd-sim\n"
               "Stands in for talverk-portd with a simulated reader, for tests and measurements; "
               "speaks on its standard input and output.\n";
        return kExitUsage;
    }
    KeepServingThroughSignals(in);
    emulator::SimulatedController controller(image::FactoryImage());
    events::VirtualClockPump pump;
    // The controller outlives Serve, so its transcript already holds the hand-back that Serve ran
    // at the end. A run without a notice prints no wire.
    if (const std::string notice = Serve(controller, pump, in, out); !notice.empty()) {
        err << notice << "talverk-portd: simulated wire: " << Wire(controller) << '\n';
    }
    return kExitOk;
}

}  // namespace talverk::portd
