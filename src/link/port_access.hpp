#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "link/event_pump.hpp"
#include "link/link_timers.hpp"
#include "link/port_driver.hpp"
#include "link/status_panels.hpp"

namespace talverk::link {

inline constexpr std::string_view kProgramError = "Program error.";

// Byte access to the keyboard controller: every access first polls the status byte under the poll
// timer, and every wait pumps events so the window stays alive. Ports and values are passed as
// hexadecimal text without prefix ("60", "C2").
class PortAccess {
  public:
    PortAccess(PortDriver& driver, EventPump& pump, LinkTimers& timers, StatusPanels& panels);

    // False, with "Program error." in the Status panel, when the driver cannot be opened.
    bool OpenPortDriver();

    void WaitMs(std::chrono::milliseconds delay);
    // The byte read, or 0 when the driver failed (with "Program error." when the data read failed).
    // A poll time-out ends the wait, not the access: the data port is read anyway.
    std::uint8_t ReadPort(std::string_view port);
    // True when the driver took the byte; otherwise "Program error." in the Status panel. A poll
    // time-out ends the wait, not the access: the byte is written anyway.
    bool WritePort(std::string_view port, std::string_view value, int width);
    // One byte straight from the driver: no status poll and no message.
    std::optional<std::uint8_t> ReadPortDirect(std::uint16_t port);

    // Reads the data port under the reply timer until a byte of `expected` arrives or the timer
    // runs out, and returns the byte read last. ReplyTimedOut tells a time-out; it stays set for
    // the caller.
    std::uint8_t WaitForReply(std::initializer_list<std::uint8_t> expected);

    PortDriver& driver() { return driver_; }
    EventPump& pump() { return pump_; }
    LinkTimers& timers() { return timers_; }
    StatusPanels& panels() { return panels_; }

  private:
    // Poll passes until the status read at the start of a pass shows `wanted` in its two buffer
    // bits, the poll timer runs out, or the status cannot be read; false in the last case.
    bool pollStatus(std::uint8_t wanted);
    std::uint8_t readAfterPoll(std::uint16_t port);

    PortDriver& driver_;
    EventPump& pump_;
    LinkTimers& timers_;
    StatusPanels& panels_;
};

// WritePort and ReadPort for one byte, with the port and byte spelled as the text they take.
bool WriteByte(PortAccess& ports, std::uint16_t port, std::uint8_t byte);
std::uint8_t ReadByte(PortAccess& ports, std::uint16_t port);

}  // namespace talverk::link
