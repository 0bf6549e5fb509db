#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "link/port_driver.hpp"

namespace talverk::emulator {

// What a flaky controller or driver can do to a single call.
enum class PortFault {
    // A byte waiting for the host is taken by someone else: the status read shows what is left.
    kDropByte,
    // A data-port read gives its byte with one or more bits inverted.
    kFlipBits,
    // A read fails without reaching the controller.
    kFailRead,
    // A write fails without reaching the controller.
    kFailWrite,
    // Status reads show the input buffer full (bit 1) for a stretch; writes still land.
    kHoldBusy,
    // A byte for the host shows in the status only after a stretch of status reads.
    kAnswerLate,
};
inline constexpr std::size_t kPortFaultKinds = 6;

struct PortFaultRates {
    // The chance, indexed by `PortFault`, that the fault strikes a call it can strike.
    std::array<double, kPortFaultKinds> chance{};
    // A held busy bit or a late answer lasts 1 to this many status reads.
    int longestStretch = 4;

    double& operator[](PortFault kind) { return chance[static_cast<std::size_t>(kind)]; }
    double operator[](PortFault kind) const { return chance[static_cast<std::size_t>(kind)]; }
};

struct InjectedFault {
    // Reads and writes passed to this driver before the faulty one.
    std::size_t call;
    PortFault kind;

    bool operator==(const InjectedFault&) const = default;
};

// Puts faults at random into the reads and writes of another driver. The random sequence comes
// from `seed` alone, so a run that fails repeats from its seed.
class FaultInjectingPortDriver final : public link::PortDriver {
  public:
    FaultInjectingPortDriver(link::PortDriver& inner, std::uint32_t seed, PortFaultRates rates);

    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    std::optional<std::uint8_t> readByte(std::uint16_t port) override;
    bool writeByte(std::uint16_t port, std::uint8_t value) override;
    bool beginExclusive() override { return inner_.beginExclusive(); }
    void endExclusive() override { inner_.endExclusive(); }
    std::string failureMessage() const override { return inner_.failureMessage(); }
    link::HandedBackBy handedBackBy() const override { return inner_.handedBackBy(); }

    // In the order they struck.
    const std::vector<InjectedFault>& injected() const { return injected_; }

  private:
    bool strikes(PortFault kind);
    int stretch();
    std::optional<std::uint8_t> readStatus();

    link::PortDriver& inner_;
    std::mt19937 random_;
    PortFaultRates rates_;
    std::size_t calls_ = 0;
    int busyReadsLeft_ = 0;
    int lateReadsLeft_ = 0;
    std::vector<InjectedFault> injected_;
};

}  // namespace talverk::emulator
