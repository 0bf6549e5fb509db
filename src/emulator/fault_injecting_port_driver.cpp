/*
 * Passes port calls on to another driver and disturbs some of them at random. Each read or write
 * first draws for the faults that can strike it, then counts itself, so a recorded fault carries
 * the number of calls before it. Status reads take a path of their own, where busy and late
 * stretches run down from one read to the next.
 */
#include "emulator/fault_injecting_port_driver.hpp"

#include <algorithm>

#include "link/controller_bytes.hpp"

namespace talverk::emulator {

FaultInjectingPortDriver::FaultInjectingPortDriver(link::PortDriver& inner, std::uint32_t seed,
                                                   PortFaultRates rates)
    : inner_(inner), random_(seed), rates_(rates) {}

std::optional<std::uint8_t> FaultInjectingPortDriver::readByte(std::uint16_t port) {
    // A read that fails here leaves the running busy and late stretches as they are.
    if (strikes(PortFault::kFailRead)) {
        ++calls_;
        return std::nullopt;
    }
    std::optional<std::uint8_t> value =
        port == link::kStatusPort ? readStatus() : inner_.readByte(port);
    if (value && port == link::kDataPort && strikes(PortFault::kFlipBits)) {
        *value ^= static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 0xFF)(random_));
    }
    ++calls_;
    return value;
}

bool FaultInjectingPortDriver::writeByte(std::uint16_t port, std::uint8_t value) {
    const bool fails = strikes(PortFault::kFailWrite);
    ++calls_;
    return !fails && inner_.writeByte(port, value);
}

bool FaultInjectingPortDriver::strikes(PortFault kind) {
    const double chance = rates_[kind];
    // A kind with rate 0 draws no random number, so it does not shift the sequence for the others.
    // Rates above 1 are cut to 1, the most the distribution accepts.
    if (chance <= 0.0 || !std::bernoulli_distribution(std::min(chance, 1.0))(random_)) {
        return false;
    }
    injected_.push_back({calls_, kind});
    return true;
}

int FaultInjectingPortDriver::stretch() {
    return std::uniform_int_distribution<int>(1, std::max(rates_.longestStretch, 1))(random_);
}

std::optional<std::uint8_t> FaultInjectingPortDriver::readStatus() {
    std::optional<std::uint8_t> status = inner_.readByte(link::kStatusPort);
    if (status && (*status & link::kOutputFull) != 0 && strikes(PortFault::kDropByte)) {
        // Taken directly from the inner driver, so the lost byte does not count as a call.
        inner_.readByte(link::kDataPort);
        status = inner_.readByte(link::kStatusPort);
    }
    if (!status) {
        return status;
    }
    if (busyReadsLeft_ == 0 && strikes(PortFault::kHoldBusy)) {
        busyReadsLeft_ = stretch();
    }
    if (lateReadsLeft_ == 0 && (*status & link::kOutputFull) != 0 &&
        strikes(PortFault::kAnswerLate)) {
        lateReadsLeft_ = stretch();
    }
    if (busyReadsLeft_ > 0) {
        // The read that starts a stretch uses up its first step: a stretch of 3 covers this read
        // and the next two.
        --busyReadsLeft_;
        *status |= link::kInputFull;
    }
    if (lateReadsLeft_ > 0) {
        --lateReadsLeft_;
        *status &= static_cast<std::uint8_t>(~link::kOutputFull);
    }
    return status;
}

}  // namespace talverk::emulator
