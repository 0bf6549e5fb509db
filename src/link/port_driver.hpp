#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace talverk::link {

// The keyboard controller's two ports; no other port is ever touched.
inline constexpr std::uint16_t kDataPort = 0x60;
inline constexpr std::uint16_t kStatusPort = 0x64;

constexpr bool IsControllerPort(std::uint16_t port) {
    return port == kDataPort || port == kStatusPort;
}

// Who gave the operating system its keyboard and mouse back after the last exclusive use.
enum class HandedBackBy {
    // Its holder's own steps, whose results tell how that went; also when nothing was taken.
    kHolder,
    // The holder went away in the middle, and a stand-in finished the transfer's tail for it.
    kStandIn,
    // The holder went away, and no stand-in could finish the tail: they may stay disabled.
    kNobody,
};

// Byte access to the controller's I/O ports. Every call reports success; none throws.
class PortDriver {
  public:
    virtual ~PortDriver() = default;

    // Opening an already open driver succeeds.
    virtual bool open() = 0;
    // Ends exclusive use first when it is held.
    virtual void close() = 0;
    virtual std::optional<std::uint8_t> readByte(std::uint16_t port) = 0;
    virtual bool writeByte(std::uint16_t port, std::uint8_t value) = 0;

    // The operating system's keyboard driver takes every byte the controller receives while the
    // keyboard interrupt is on. From a successful begin to the end the controller is this driver's
    // alone; at the end the operating system gets its keyboard and mouse back. False, with nothing
    // taken, when the controller cannot be taken. A driver that is not open reaches no controller:
    // it has nothing to take, and succeeds. Beginning while it is held changes nothing.
    virtual bool beginExclusive() = 0;
    virtual void endExclusive() = 0;
    // Exclusive use after a holder that went away without ending it: as beginExclusive(), but what
    // that holder left of the operating system's hold on the ports goes back to the operating
    // system's own care at the end.
    virtual bool reclaimExclusive() { return beginExclusive(); }

    // Why the last open() or beginExclusive() failed, in words for the user; empty when it
    // succeeded or the driver cannot tell.
    virtual std::string failureMessage() const { return {}; }
    // Once exclusive use has ended, until it begins again. Anything but kHolder comes with its
    // account in failureMessage().
    virtual HandedBackBy handedBackBy() const { return HandedBackBy::kHolder; }
};

}  // namespace talverk::link
