/*
 * Turns each driver call into one request line to a helper process and waits for its one response
 * line. Successful writes are also remembered until the keyboard line is at rest. When a helper
 * gives no answer, exchange() calls lost(), which drops it and, if the controller may be held, has
 * startHandBack() brief a second helper from those writes. That helper works on its own while
 * calls here fail, and finishHandBack() later waits for its verdict. So at most one answer is
 * outstanding, and open(), close() and the end of exclusive use all collect it.
 */
#include "ports/helper_port_driver.hpp"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "ports/helper_process.hpp"

namespace talverk::ports {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHelperName = "talverk-portd";
constexpr const char* kSimulatedHelperName = "talverk-portd-sim";

constexpr const char* kHandedBackByAnother =
    "the port helper ended during the transfer; a fresh one handed the keyboard and mouse back.";

std::string KeyboardLostMessage(const std::string& why) {
    return "the port helper ended during the transfer, and a fresh one could not hand the keyboard "
           "and mouse back: " +
           why +
           "\nThey may stay disabled. To get the keyboard back, from another keyboard or over "
           "ssh:\n"
           "  echo -n auto | sudo tee /sys/bus/serio/devices/serio0/bind_mode\n"
           "  echo -n rescan | sudo tee /sys/bus/serio/devices/serio0/drvctl\n"
           "The same with serio1 brings back a PS/2 mouse.";
}

// One request and its response on `helper`; empty when the helper has gone. A line that is no
// response fails this request only.
std::optional<HelperResponse> Transact(HelperConnection& helper, const HelperRequest& request) {
    // Empty means the helper is gone, which exchange() answers by starting a hand-back. A refusal
    // or an unreadable line is a response, so the helper is kept.
    if (!helper.send(FormatRequest(request))) {
        return std::nullopt;
    }
    const std::optional<std::string> line = helper.receive();
    if (!line) {
        return std::nullopt;
    }
    return ParseResponse(*line).value_or(HelperResponse{HelperOutcome::kFailed});
}

bool Succeeded(const std::optional<HelperResponse>& response) {
    return response && response->outcome == HelperOutcome::kOk;
}

}  // namespace

fs::path InstalledPortHelper() {
    return TALVERK_PORTD_INSTALL_PATH;
}

fs::path ProgramFolder() {
    std::error_code error;
    // On Linux this link names the running executable, whatever the working directory or the way
    // it was started.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path{} : program.parent_path();
}

fs::path FindPortHelper(const fs::path& folder) {
    const fs::path beside = folder / kHelperName;
    // With an empty folder `beside` would be a bare name, looked up in the working directory, so
    // it is passed over for the installed helper.
    if (!folder.empty() && ::access(beside.c_str(), X_OK) == 0) {
        return beside;
    }
    return InstalledPortHelper();
}

fs::path FindSimulatedPortHelper(const fs::path& folder) {
    return folder / kSimulatedHelperName;
}

std::vector<std::string> HelperCommand(const HelperLaunch& launch, bool root) {
    // Made absolute so that starting it depends neither on a PATH search nor on the directory the
    // elevator runs it from.
    const std::string helper = fs::absolute(launch.helper).string();
    if (launch.simulated || root) {
        return {helper};
    }
    return {std::string(kElevator), helper};
}

HelperPortDriver::HelperPortDriver(HelperLaunch launch) : launch_(std::move(launch)) {
    if (launch_.helper.empty()) {
        launch_.helper = launch_.simulated ? FindSimulatedPortHelper() : FindPortHelper();
    }
    if (!launch_.start) {
        // The helper's path must be filled in by now, because the command is built from it here.
        // It is built once and captured by value, so a fresh helper after a loss starts in the
        // same way as the first.
        launch_.start = [command = HelperCommand(launch_, ::geteuid() == 0)] {
            return std::make_unique<HelperProcess>(command);
        };
    }
}

HelperPortDriver::~HelperPortDriver() {
    close();
}

bool HelperPortDriver::open() {
    // Found before the line is touched: otherwise the transfer's first request would find it, and
    // a hand-back would run for a controller nobody held.
    if (open_ && helper_->gone()) {
        // kOpen stands in for the unanswered request: not being a write, it adds no kMaybe to a
        // briefing. Afterwards open_ is false, so the code below starts a new helper.
        lost({HelperVerb::kOpen});
    }
    if (open_) {
        return true;
    }
    // A hand-back still running is waited for first, so that the new helper does not reach for the
    // controller at the same time.
    finishHandBack();
    if (!helper_) {
        helper_ = launch_.start();
    }
    const std::optional<HelperResponse> response = Transact(*helper_, {HelperVerb::kOpen});
    if (Succeeded(response)) {
        open_ = true;
        failure_.clear();
        return true;
    }
    if (response) {
        failure_ =
            response->text.empty() ? "the port helper cannot open the controller." : response->text;
    } else {
        // The reason has to be fetched before the connection is dropped below.
        failure_ = helper_->whyGone();
    }
    helper_.reset();
    return false;
}

void HelperPortDriver::close() {
    if (open_) {
        exchange({HelperVerb::kClose});
    }
    // Follows the close request because that request may itself find the helper gone and start a
    // hand-back. A hand-back from an earlier loss is collected here too, although open_ is false
    // by then.
    finishHandBack();
    open_ = false;
    helper_.reset();
}

std::optional<std::uint8_t> HelperPortDriver::readByte(std::uint16_t port) {
    if (!open_) {
        return std::nullopt;
    }
    const std::optional<HelperResponse> response = exchange({HelperVerb::kRead, port});
    if (!Succeeded(response)) {
        return std::nullopt;
    }
    return response->value;
}

bool HelperPortDriver::writeByte(std::uint16_t port, std::uint8_t value) {
    if (!open_ || !Succeeded(exchange({HelperVerb::kWrite, port, value}))) {
        return false;
    }
    // Only writes the helper confirmed get this far. One it refused changes nothing here, and one
    // left unanswered reaches startHandBack() through exchange().
    line_.observe(port, value);
    sinceRest_.emplace_back(port, value);
    // At rest there is nothing to undo, so the list starts over. If the third write brings the
    // line to rest, the list goes from 1 to 2 entries and then to none.
    if (line_.atRest()) {
        sinceRest_.clear();
    }
    return true;
}

bool HelperPortDriver::beginExclusive() {
    // The outcome belongs to one transfer, so that of the one before must not carry over.
    handedBackBy_ = link::HandedBackBy::kHolder;
    if (!open_) {
        // Nothing is taken on a closed driver; the transfer's reads and writes fail by themselves.
        return true;
    }
    // A helper that goes away before it answers may have taken the controller already.
    exclusive_ = true;
    const std::optional<HelperResponse> response = exchange({HelperVerb::kBegin});
    if (Succeeded(response)) {
        failure_.clear();
        return true;
    }
    // After a refusal the controller was not taken, so a later loss must not start a hand-back on
    // its account. After a loss, lost() has already used the flag and cleared it.
    exclusive_ = false;
    if (response) {
        failure_ =
            response->text.empty() ? "the port helper cannot take the controller." : response->text;
        tell();
    }
    // No transfer follows to take a fresh helper's answer at its end.
    finishHandBack();
    return false;
}

void HelperPortDriver::endExclusive() {
    // A refused end leaves exclusive_ set, so losing the helper afterwards still starts a
    // hand-back.
    if (open_ && Succeeded(exchange({HelperVerb::kEnd}))) {
        exclusive_ = false;
    }
    finishHandBack();
}

std::optional<HelperResponse> HelperPortDriver::exchange(const HelperRequest& request) {
    if (!helper_) {
        return std::nullopt;
    }
    std::optional<HelperResponse> response = Transact(*helper_, request);
    if (!response) {
        lost(request);
    }
    return response;
}

void HelperPortDriver::lost(const HelperRequest& unanswered) {
    open_ = false;
    // Dropping the connection waits until the old helper has finished, so the fresh one does not
    // compete with it for the controller.
    helper_.reset();
    if (exclusive_ || !line_.atRest()) {
        startHandBack(unanswered);
    }
    // Cleared only now, since the test above and the briefing read this state. The fresh helper
    // has its own copy, and the next one opened starts from nothing.
    exclusive_ = false;
    line_ = {};
    sinceRest_.clear();
}

void HelperPortDriver::startHandBack(const HelperRequest& unanswered) {
    // A helper that could not be started gives a connection that has already gone, so the first
    // request below fails and reports it.
    rescuer_ = launch_.start();
    // If two writes were confirmed since rest and a third went unanswered, the briefing is kOpen,
    // two kSent in their original order and one kMaybe. The last is marked apart because the old
    // helper may or may not have carried it out.
    std::vector<HelperRequest> briefing{{HelperVerb::kOpen}};
    for (const auto& [port, value] : sinceRest_) {
        briefing.push_back({HelperVerb::kSent, port, value});
    }
    if (unanswered.verb == HelperVerb::kWrite) {
        briefing.push_back({HelperVerb::kMaybe, unanswered.port, unanswered.value});
    }
    for (const HelperRequest& request : briefing) {
        const std::optional<HelperResponse> response = Transact(*rescuer_, request);
        if (!Succeeded(response)) {
            // One step that fails ends the attempt, since a tail run from half a briefing would
            // start from the wrong state.
            handBackFailed(response ? response->text : rescuer_->whyGone());
            return;
        }
    }
    // The answer comes once the tail has run, seconds from now; the transfer here goes on.
    if (!rescuer_->send(FormatRequest({HelperVerb::kHandBack}))) {
        handBackFailed(rescuer_->whyGone());
    }
}

void HelperPortDriver::finishHandBack() {
    if (!rescuer_) {
        return;
    }
    // Blocks until the fresh helper has run the tail or gone away.
    const std::optional<std::string> line = rescuer_->receive();
    const std::optional<HelperResponse> response =
        line ? ParseResponse(*line) : std::optional<HelperResponse>{};
    if (Succeeded(response)) {
        // Although the keyboard is back, the message stands as a failure, because the transfer
        // itself was cut short. It is set before tell(), so a listener that asks the driver sees
        // the same outcome.
        failure_ = kHandedBackByAnother;
        handedBackBy_ = link::HandedBackBy::kStandIn;
        rescuer_.reset();
        tell();
        return;
    }
    // Without a readable response, whether the line was missing or garbled, the connection gives
    // the reason.
    handBackFailed(response ? response->text : rescuer_->whyGone());
}

void HelperPortDriver::handBackFailed(const std::string& why) {
    failure_ = KeyboardLostMessage(why.empty() ? "it could not take the controller." : why);
    handedBackBy_ = link::HandedBackBy::kNobody;
    rescuer_.reset();
    // The listeners are called last, when the driver's state is settled. A launch that names both
    // hears the same words twice, through keyboardLost first.
    if (launch_.keyboardLost) {
        launch_.keyboardLost(failure_);
    }
    tell();
}

void HelperPortDriver::tell() const {
    if (launch_.told) {
        launch_.told(failure_);
    }
}

}  // namespace talverk::ports
