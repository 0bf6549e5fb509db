#include "portd/port_service.hpp"

#include <optional>
#include <utility>

#include "link/port_helper_protocol.hpp"
#include "link/reader_wire.hpp"
#include "portd/hand_back.hpp"

namespace talverk::portd {
namespace {

using link::HelperOutcome;
using link::HelperResponse;
using link::HelperVerb;

HelperResponse Refusal(std::string why) {
    return {HelperOutcome::kRefused, std::nullopt, std::move(why)};
}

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
        return link::FormatResponse(Refusal(parsed.refusal));
    }
    const link::HelperRequest& request = *parsed.request;
    if (!open_ && request.verb != HelperVerb::kOpen) {
        return link::FormatResponse(Refusal("open comes first"));
    }
    // Outside exclusive use the operating system's keyboard driver owns the controller, with
    // interrupts on; within it the backend keeps them off, and its end restores the controller.
    if (!exclusive_ && request.verb == HelperVerb::kWrite) {
        return link::FormatResponse(Refusal("write outside begin and end"));
    }
    HelperResponse response{HelperOutcome::kOk};
    switch (request.verb) {
        case HelperVerb::kOpen: {
            const bool ok = driver_.open();
            open_ = open_ || ok;
            response = Outcome(ok, ok ? std::string{} : driver_.failureMessage());
            break;
        }
        case HelperVerb::kClose:
            // Closing ends exclusive use; what the reader was left in waits for finish().
            driver_.close();
            open_ = false;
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
                line_.observe(request.port, request.value);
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
    const std::optional<std::uint8_t> commandByte = line_.commandByte();
    return exclusive_ || !line_.atRest() ||
           (commandByte && (*commandByte & link::kKeyboardInterrupt) == 0);
}

void PortService::handBack() {
    HandBack(driver_, pump_, {&line_, 1}, exclusive_);
    exclusive_ = false;
    line_ = {};
}

}  // namespace talverk::portd
