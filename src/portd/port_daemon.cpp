#include "portd/port_daemon.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "image/default_image.hpp"
#include "link/blocking_pump.hpp"
#include "link/simulated_controller.hpp"
#include "link/virtual_clock_pump.hpp"
#include "portd/port_service.hpp"
#include "ports/hardware_port_driver.hpp"
#include "ports/line_reader.hpp"
#include "ports/port_helper_protocol.hpp"

namespace talverk::portd {
namespace {

constexpr const char* kSimulated = "--simulated";

int gInput = -1;
int gNoInput = -1;

// Async-signal-safe: the client's end of the input becomes an empty one, so the read under way, or
// the next, reports the end and the usual hand-back runs.
void EndInput(int) {
    ::dup2(gNoInput, gInput);
}

void KeepServingThroughSignals(int in) {
    // Ctrl-C, Ctrl-Z, a closed terminal and a signal to the client's process group are the
    // client's to weigh: it ends its transfer through this helper. In a session of its own the
    // helper learns of the client's end from the end of its input alone. One started by a shell
    // leads its process group and cannot leave; the signals ignored below still cannot end it.
    ::setsid();
    // A client gone away shows as a failed write.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : {SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        sigaction(signal, &ignore, nullptr);
    }
    gNoInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (gNoInput < 0) {
        return;
    }
    gInput = in;
    struct sigaction end {};
    end.sa_handler = EndInput;
    sigemptyset(&end.sa_mask);
    end.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &end, nullptr);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Answers requests until the client goes away. What the helper has to tell at the end: the
// hand-backs it ran, one line each; empty when it ran none.
std::string Serve(link::PortDriver& driver, link::EventPump& pump, int in, int out) {
    PortService service(driver, pump);
    ports::LineReader requests(in, ports::kMaxRequestLength);
    while (true) {
        const ports::LineReader::Line line = requests.next();
        if (line.kind == ports::LineReader::Kind::kEnd) {
            break;
        }
        const std::string response =
            line.kind == ports::LineReader::Kind::kTooLong
                ? ports::FormatResponse({ports::HelperOutcome::kRefused, std::nullopt,
                                         std::string(ports::kMalformedRequest)})
                : service.handle(line.text);
        if (!WriteAll(out, response + '\n')) {
            break;
        }
    }
    std::string notice;
    if (service.handedBackOnRequest()) {
        notice += "talverk-portd: handed the keyboard back for a helper that went away\n";
    }
    if (service.finish()) {
        notice += "talverk-portd: the client went away with the keyboard taken; handed it back\n";
    }
    return notice;
}

// The bytes the controller took and the spans of exclusive use: "begin 64:A7 60:C3 ... end".
std::string Wire(const link::SimulatedController& controller) {
    std::string wire;
    for (const link::DriverCall& call : controller.transcript()) {
        char word[8] = "";
        if (call.op == link::DriverOp::kWrite && call.ok) {
            std::snprintf(word, sizeof word, "%02X:%02X", unsigned{call.port},
                          unsigned{call.value});
        } else if (call.op == link::DriverOp::kBeginExclusive && call.ok) {
            std::snprintf(word, sizeof word, "begin");
        } else if (call.op == link::DriverOp::kEndExclusive) {
            std::snprintf(word, sizeof word, "end");
        } else {
            continue;
        }
        wire += wire.empty() ? "" : " ";
        wire += word;
    }
    return wire;
}

link::SimulatedReader::Eeprom FactoryEeprom() {
    const image::ConfigImage factory = image::FactoryImage();
    link::SimulatedReader::Eeprom eeprom{};
    std::copy_n(factory.begin(), eeprom.size(), eeprom.begin());
    return eeprom;
}

}  // namespace

int RunPortDaemon(const std::vector<std::string>& args, int in, int out, std::ostream& err) {
    const bool simulated = args.size() == 1 && args.front() == kSimulated;
    if (!args.empty() && !simulated) {
        err << "usage: talverk-portd [" << kSimulated
            << "]\n"
               "Started by talverk-setup and talverk-cli; speaks to them on its standard input "
               "and output.\n";
        return kExitUsage;
    }
    KeepServingThroughSignals(in);
    if (simulated) {
        link::SimulatedController controller(FactoryEeprom());
        link::VirtualClockPump pump;
        if (const std::string notice = Serve(controller, pump, in, out); !notice.empty()) {
            err << notice << "talverk-portd: simulated wire: " << Wire(controller) << '\n';
        }
        return kExitOk;
    }
    ports::HardwarePortDriver driver;
    link::BlockingPump pump;
    err << Serve(driver, pump, in, out);
    return kExitOk;
}

}  // namespace talverk::portd
