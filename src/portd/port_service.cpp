#include "portd/port_service.hpp"

#include <optional>
#include <utility>

#include "link/controller_commands.hpp"
#include "link/link_timers.hpp"
#include "link/port_access.hpp"
#include "link/port_helper_protocol.hpp"
#include "link/reader_wire.hpp"
#include "link/status_panels.hpp"

namespace talverk::portd {
namespace {

using link::HelperOutcome;
using link::HelperResponse;
using link::HelperVerb;

// Nobody watches the helper's panels.
class NoPanels final : public link::StatusPanels {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowFileName(std::string_view) override {}
    void ShowKeyboardStatus(std::string_view) override {}
    void ShowMouseStatus(std::string_view) override {}
};

HelperResponse Outcome(bool ok, std::string why = {}) {
    return ok ? HelperResponse{HelperOutcome::kOk}
              : HelperResponse{HelperOutcome::kFailed, std::nullopt, std::move(why)};
}

}  // namespace

PortService::PortService(link::PortDriver& driver, link::EventPump& pump)
    : driver_(driver), pump_(pump) {}

std::string PortService::handle(std::string_view line) {
    const link::ParsedRequest parsed = link::ParseRequest(line);
    if (!parsed.request) {
        return link::FormatResponse({HelperOutcome::kRefused, std::nullopt, parsed.refusal});
    }
    const link::HelperRequest& request = *parsed.request;
    HelperResponse response{HelperOutcome::kOk};
    switch (request.verb) {
        case HelperVerb::kOpen: {
            const bool ok = driver_.open();
            response = Outcome(ok, ok ? std::string{} : driver_.failureMessage());
            break;
        }
        case HelperVerb::kClose:
            // Closing ends exclusive use; a command byte 0x24 left behind waits for finish().
            driver_.close();
            exclusive_ = false;
            break;
        case HelperVerb::kBegin:
            exclusive_ = driver_.beginExclusive();
            response = Outcome(exclusive_, exclusive_ ? std::string{} : driver_.failureMessage());
            break;
        case HelperVerb::kEnd:
            driver_.endExclusive();
            exclusive_ = false;
            break;
        case HelperVerb::kRead:
            if (const std::optional<std::uint8_t> byte = driver_.readByte(request.port)) {
                response.value = byte;
            } else {
                response = Outcome(false);
            }
            break;
        case HelperVerb::kWrite:
            if (driver_.writeByte(request.port, request.value)) {
                commandByte_.observe(request.port, request.value);
            } else {
                response = Outcome(false);
            }
            break;
    }
    return link::FormatResponse(response);
}

bool PortService::finish() {
    const bool taken = controllerTaken();
    if (taken) {
        handBack();
    }
    driver_.close();
    return taken;
}

bool PortService::controllerTaken() const {
    return exclusive_ || commandByte_.written() == link::kTransferCommandByte;
}

void PortService::handBack() {
    // The keyboard comes first: without the controller to itself the hand-back still goes ahead,
    // and the command byte at least brings the keyboard's interrupt back.
    driver_.open();
    const bool held = exclusive_ || driver_.beginExclusive();
    NoPanels panels;
    link::LinkTimers timers(pump_);
    link::PortAccess ports(driver_, pump_, timers, panels);
    link::ControllerCommands commands(ports);
    commands.RestoreKeyboardAndMouse();
    commands.ResetKeyboard();
    if (held) {
        driver_.endExclusive();
    }
    exclusive_ = false;
    commandByte_ = {};
}

}  // namespace talverk::portd
