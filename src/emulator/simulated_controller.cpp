/*
 * Plays the keyboard controller for the transfers, with every call open to planned faults. A write
 * goes to the command handling, the command byte or the reader, and answers come back through
 * deliver, which gives them to the output queue or to the operating system. That choice hangs on
 * the command byte and exclusive use, so a change to either that could let the operating system in
 * must be followed by interruptOperatingSystem. Calls are put in the transcript whether they
 * succeed or fail.
 */
#include "emulator/simulated_controller.hpp"

#include <algorithm>
#include <cstddef>

namespace talverk::emulator {

namespace {

// Counts one more matching event for `rule` and tells whether the rule fires on it.
template <typename Rule>
bool Fires(const Rule& rule, std::int64_t& seen) {
    ++seen;
    // With first 2 and count 3, events 2, 3 and 4 fire. Subtracting keeps the test in 64 bits;
    // first + count would overflow an int when count is kEvery.
    return seen >= rule.first && seen - rule.first < rule.count;
}

// Every matching rule counts the call, also when another one already failed it.
bool AnyFires(const std::vector<CallFault>& rules, std::vector<std::int64_t>& seen,
              std::uint16_t port, std::uint8_t value) {
    bool fired = false;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const CallFault& rule = rules[i];
        const bool matches =
            (!rule.port || *rule.port == port) && (!rule.value || *rule.value == value);
        if (matches && Fires(rule, seen[i])) {
            fired = true;
        }
    }
    return fired;
}

}  // namespace

bool SimulatedController::open() {
    // A failed open leaves an open driver open.
    const bool ok = !faults_.openFails;
    open_ = open_ || ok;
    record({DriverOp::kOpen, 0, 0, ok});
    return ok;
}

std::string SimulatedController::failureMessage() const {
    // The message is empty once the driver is open, even if a later open fails.
    return faults_.openFails && !open_ ? "the simulated controller is set to fail its open." : "";
}

void SimulatedController::close() {
    // Exclusive use ends first, so the transcript shows the release before the close and waiting
    // bytes can pass to the operating system.
    endExclusive();
    open_ = false;
    record({DriverOp::kClose, 0, 0, true});
}

std::optional<std::uint8_t> SimulatedController::readByte(std::uint16_t port) {
    // Peeking leaves the byte queued, so a fault rule can match on its value and a failed read
    // does not lose it. For a port that is not the controller's, rules see the value 0.
    const std::uint8_t value = link::IsControllerPort(port) ? peek(port) : 0;
    const bool failed = AnyFires(faults_.failingReads, readsSeen_, port, value);
    if (!open_ || !link::IsControllerPort(port) || failed) {
        record({DriverOp::kRead, port, 0, false});
        return std::nullopt;
    }
    if (port == link::kDataPort && !output_.empty()) {
        // Kept so that later reads of an empty queue repeat this byte. The value returned was
        // already peeked from the same place.
        dataPort_ = output_.front();
        output_.pop_front();
    }
    record({DriverOp::kRead, port, value, true});
    return value;
}

bool SimulatedController::writeByte(std::uint16_t port, std::uint8_t value) {
    const bool failed = AnyFires(faults_.failingWrites, writesSeen_, port, value);
    const bool ok = open_ && link::IsControllerPort(port) && !failed;
    record({DriverOp::kWrite, port, value, ok});
    if (!ok) {
        return false;
    }
    // Asked before the watch observes this write, because the answer depends on the writes before
    // it: the data byte after command 0x60 is the command byte, not one for the reader.
    const bool setsCommandByte = commandByteWatch_.setsCommandByte(port);
    commandByteWatch_.observe(port, value);
    if (port == link::kStatusPort) {
        receiveCommand(value);
    } else if (setsCommandByte) {
        commandByte_ = value;
        interruptOperatingSystem();
    } else {
        receiveData(value);
    }
    return true;
}

bool SimulatedController::beginExclusive() {
    const bool ok = !faults_.exclusiveRefused;
    // A refused request does not take away exclusive use already held.
    exclusive_ = exclusive_ || ok;
    record({DriverOp::kBeginExclusive, 0, 0, ok});
    return ok;
}

void SimulatedController::endExclusive() {
    if (exclusive_) {
        // Cleared before the call below, which does nothing while exclusive use is held. Without a
        // hold, nothing is recorded.
        exclusive_ = false;
        record({DriverOp::kEndExclusive, 0, 0, true});
        interruptOperatingSystem();
    }
}

void SimulatedController::setFaults(SimulatedFaults faults) {
    faults_ = std::move(faults);
    // The counters are indexed by rule, so they must be resized together with the rules; the zeros
    // restart the counting.
    readsSeen_.assign(faults_.failingReads.size(), 0);
    writesSeen_.assign(faults_.failingWrites.size(), 0);
    repliesSeen_.assign(faults_.lostReplies.size(), 0);
}

std::vector<PortByte> SimulatedController::writtenBytes() const {
    std::vector<PortByte> bytes;
    // Built from the transcript, so writes made while recording is off are missing.
    for (const DriverCall& call : transcript_) {
        if (call.op == DriverOp::kWrite && call.ok) {
            bytes.emplace_back(call.port, call.value);
        }
    }
    return bytes;
}

std::uint8_t SimulatedController::status() const {
    return static_cast<std::uint8_t>((output_.empty() ? 0 : link::kOutputFull) |
                                     (faults_.stuckBusy ? link::kInputFull : 0));
}

std::uint8_t SimulatedController::peek(std::uint16_t port) const {
    if (port == link::kStatusPort) {
        return status();
    }
    return output_.empty() ? dataPort_ : output_.front();
}

void SimulatedController::receiveCommand(std::uint8_t command) {
    switch (command) {
        case link::kDisableMousePort:
            mousePortEnabled_ = false;
            break;
        case link::kEnableMousePort:
            mousePortEnabled_ = true;
            break;
        case link::kReadCommandByte:
            // The answer takes the usual route: with the keyboard interrupt on and no exclusive
            // use, the operating system gets it and the host's queue stays empty.
            deliver({commandByte_});
            break;
        default:
            // No transfer uses the other controller commands; 0x60 is followed by the watch.
            break;
    }
}

void SimulatedController::receiveData(std::uint8_t value) {
    // Tested before the reader is called, so its state does not move either.
    if (faults_.silent) {
        return;
    }
    std::optional<ReaderAnswer> answer = reader_.receive(value, faults_);
    if (!answer) {
        return;
    }
    std::vector<std::uint8_t>& bytes = answer->bytes;
    for (std::size_t i = 0; i < faults_.lostReplies.size(); ++i) {
        const LostReply& rule = faults_.lostReplies[i];
        // The request is compared first, so only answers to that request advance the counter. They
        // count even when an earlier rule has emptied the answer or the byte is not in it.
        if (rule.request != answer->request || !Fires(rule, repliesSeen_[i])) {
            continue;
        }
        if (!rule.byte) {
            bytes.clear();
        } else if (const auto lost = std::ranges::find(bytes, *rule.byte); lost != bytes.end()) {
            // Only the first match goes. If a keyboard reset loses its acknowledge, the self-test
            // byte still arrives.
            bytes.erase(lost);
        }
    }
    deliver(bytes);
}

void SimulatedController::interruptOperatingSystem() {
    if ((commandByte_ & link::kKeyboardInterrupt) != 0 && !exclusive_) {
        // Appended in queue order, so the operating system sees the bytes as the host would have.
        operatingSystemBytes_.insert(operatingSystemBytes_.end(), output_.begin(), output_.end());
        output_.clear();
    }
}

void SimulatedController::deliver(const std::vector<std::uint8_t>& bytes) {
    if ((commandByte_ & link::kKeyboardInterrupt) != 0 && !exclusive_) {
        operatingSystemBytes_.insert(operatingSystemBytes_.end(), bytes.begin(), bytes.end());
    } else {
        output_.insert(output_.end(), bytes.begin(), bytes.end());
    }
}

void SimulatedController::record(const DriverCall& call) {
    if (recording_) {
        transcript_.push_back(call);
    }
}

}  // namespace talverk::emulator
