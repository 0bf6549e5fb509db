/*
 * Answers a client's request lines and keeps enough state to give the keyboard back if the client
 * leaves early. Each line is parsed, checked against the open and exclusive flags, carried out on
 * the driver and formatted as a response. Bytes sent to the controller are also fed to `line_`,
 * which models where the keyboard line stands. Once the client is gone, finish() uses that model
 * and the exclusive flag to decide whether a hand-back is due.
 */
#include "portd/port_service.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "portd/hand_back.hpp"
#include "ports/port_helper_protocol.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::portd {
namespace {

using ports::HelperOutcome;
using ports::HelperRequest;
using ports::HelperResponse;
using ports::HelperVerb;
using reader::KeyboardLineWatch;

HelperResponse Refusal(std::string why) {
    return {HelperOutcome::kRefused, std::nullopt, std::move(why)};
}

HelperResponse Outcome(bool ok, std::string why = {}) {
    return ok ? HelperResponse{HelperOutcome::kOk}
              : HelperResponse{HelperOutcome::kFailed, std::nullopt, std::move(why)};
}

// A command byte that is not known counts as not off. For known ones, 0x24 has bit 0 clear and
// gives true, while 0x67 has it set and gives false.
bool InterruptOff(const KeyboardLineWatch& line) {
    const std::optional<std::uint8_t> commandByte = line.commandByte();
    return commandByte && (*commandByte & link::kKeyboardInterrupt) == 0;
}

}  // namespace

PortService::PortService(link::PortDriver& driver, events::EventPump& pump)
    : driver_(driver), pump_(pump) {}

std::string PortService::handle(std::string_view line) {
    const ports::ParsedRequest parsed = ports::ParseRequest(line);
    if (!parsed.request) {
        return ports::FormatResponse(Refusal(parsed.refusal));
    }
    return ports::FormatResponse(serve(*parsed.request));
}

HelperResponse PortService::serve(const HelperRequest& request) {
    if (!open_ && request.verb != HelperVerb::kOpen) {
        return Refusal("open comes first");
    }
    // Outside exclusive use the operating system's keyboard driver owns the controller, with
    // interrupts on; within it the backend keeps them off, and its end restores the controller.
    if (!exclusive_ && request.verb == HelperVerb::kWrite) {
        return Refusal("write outside begin and end");
    }
    switch (request.verb) {
        case HelperVerb::kOpen: {
            const bool ok = driver_.open();
            // A failed repeat of open does not take back an earlier success.
            open_ = open_ || ok;
            return Outcome(ok, ok ? std::string{} : driver_.failureMessage());
        }
        case HelperVerb::kClose:
            // Closing ends exclusive use; what the reader was left in waits for finish().
            driver_.close();
            open_ = false;
            exclusive_ = false;
            return Outcome(true);
        case HelperVerb::kBegin:
            exclusive_ = driver_.beginExclusive();
            return Outcome(exclusive_, exclusive_ ? std::string{} : driver_.failureMessage());
        case HelperVerb::kEnd:
            driver_.endExclusive();
            exclusive_ = false;
            return Outcome(true);
        case HelperVerb::kRead:
            if (const std::optional<std::uint8_t> byte = driver_.readByte(request.port)) {
                return {HelperOutcome::kOk, byte};
            }
            return Outcome(false);
        case HelperVerb::kWrite:
            if (!driver_.writeByte(request.port, request.value)) {
                return Outcome(false);
            }
            // Noted only after the driver took the byte, so a failed write leaves the model of the
            // line as it was.
            note(request);
            return Outcome(true);
        // Writes nothing: the byte went out earlier, and only the model has to catch up with it.
        case HelperVerb::kSent:
            note(request);
            return Outcome(true);
        case HelperVerb::kMaybe:
            // More ways could leave no check byte wrong for all of them.
            if (line_.size() > 1) {
                return Refusal("one unsure byte at most");
            }
            // Splits the line in two: the front stands as if the byte never arrived, the back as
            // if it did. Later bytes are noted in both.
            line_.push_back(line_.front());
            line_.back().observe(request.port, request.value);
            return Outcome(true);
        case HelperVerb::kHandBack: {
            handedBackOnRequest_ = true;
            const bool ok = handBack(Takeover::kReclaim);
            // Read after the hand-back, which makes driver calls of its own that can set the
            // message.
            const std::string why = driver_.failureMessage();
            return Outcome(ok, why.empty() ? "not every byte of the hand-back went out." : why);
        }
    }
    return Outcome(false);
}

void PortService::note(const HelperRequest& written) {
    for (KeyboardLineWatch& way : line_) {
        way.observe(written.port, written.value);
    }
}

PortService::Finish PortService::finish() {
    Finish finish = Finish::kNothingTaken;
    // Decided from the noted bytes as well as the flag, so a client that sent close in the middle
    // of a frame still gets a hand-back. HandBack opens the driver again for that, which is why
    // the close comes last.
    if (controllerTaken()) {
        finish = handBack(Takeover::kBegin) ? Finish::kHandedBack : Finish::kHandBackFailed;
    }
    driver_.close();
    return finish;
}

bool PortService::controllerTaken() const {
    // With two possible ways, one that is not at rest or has the interrupt off is enough: doubt
    // counts as taken.
    return exclusive_ || !std::ranges::all_of(line_, &KeyboardLineWatch::atRest) ||
           std::ranges::any_of(line_, InterruptOff);
}

bool PortService::handBack(Takeover takeover) {
    // Exclusive use that is already held overrides the caller's choice, so it is not begun a
    // second time.
    const bool ok = HandBack(driver_, pump_, line_, exclusive_ ? Takeover::kHeld : takeover);
    exclusive_ = false;
    // Back to a single fresh way even after a failure, so finish() does not repeat the hand-back
    // for the same bytes. `line_` must never be empty, because an unsure byte copies its front.
    line_.assign(1, {});
    return ok;
}

}  // namespace talverk::portd
