#include "portd/serve_client.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>

#include "portd/port_service.hpp"
#include "ports/line_reader.hpp"
#include "ports/port_helper_protocol.hpp"
#include "sys/fd_io.hpp"

namespace talverk::portd {
namespace {

int gInput = -1;
int gNoInput = -1;

// Async-signal-safe: the client's end of the input becomes an empty one, so the read under way, or
// the next, reports the end and the usual hand-back runs.
void EndInput(int) {
    ::dup2(gNoInput, gInput);
}

}  // namespace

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

std::string Serve(link::PortDriver& driver, events::EventPump& pump, int in, int out) {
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
        if (!sys::WriteFully(out, response + '\n')) {
            break;
        }
    }
    std::string notice;
    if (service.handedBackOnRequest()) {
        notice += "talverk-portd: handed the keyboard back for a helper that went away\n";
    }
    switch (service.finish()) {
        case PortService::Finish::kNothingTaken:
            break;
        case PortService::Finish::kHandedBack:
            notice +=
                "talverk-portd: the client went away with the keyboard taken; handed it back\n";
            break;
        case PortService::Finish::kHandBackFailed:
            notice +=
                "talverk-portd: the client went away with the keyboard taken; handing it back "
                "failed, so the keyboard may not work until it is recovered by hand\n";
            break;
    }
    return notice;
}

}  // namespace talverk::portd
