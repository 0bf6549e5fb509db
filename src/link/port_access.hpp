#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "events/event_pump.hpp"
#include "events/link_timers.hpp"
#include "link/port_driver.hpp"
#include "link/port_results.hpp"
#include "panels/status_panels.hpp"

namespace talverk::link {

inline constexpr std::string_view kProgramError = "Program error.";

// Byte access to the keyboard controller: every access first polls the status byte under the poll
// timer, and every wait pumps events so the window stays alive. Each access returns how it went; a
// driver failure also puts "Program error." in the Status panel for the user. Ports and values are
// passed as hexadecimal text without prefix ("60", "C2").
class PortAccess {
  public:
    PortAccess(PortDriver& driver, events::EventPump& pump, events::LinkTimers& timers,
               panels::StatusPanels& panels);

    // False, with "Program error." in the Status panel, when the driver cannot be opened.
    bool OpenPortDriver();

    void WaitMs(std::chrono::milliseconds delay);
    // A poll time-out ends the wait, not the access: the data port is read anyway.
    PortRead ReadPort(std::string_view port);
    // True when the driver took the byte; otherwise "Program error." in the Status panel. A poll
    // time-out ends the wait, not the access: the byte is written anyway.
    bool WritePort(std::string_view port, std::string_view value, int width);
    // One byte straight from the driver: no status poll and no message.
    std::optional<std::uint8_t> ReadPortDirect(std::uint16_t port);

    // Reads the data port under the reply timer until a byte of `expected` arrives or the timer
    // runs out.
    Reply WaitForReply(std::initializer_list<std::uint8_t> expected);
    // Takes every byte the controller holds for the host, and each that follows within a poll
    // time-out of the one before, so that none is left for the operating system's driver to find
    // when the controller goes back to it (at most `limit`, so a chattering line cannot hold the
    // caller).
    WaitingBytes TakeWaitingBytes(std::size_t limit = kMostWaitingBytes);
    static constexpr std::size_t kMostWaitingBytes = 16;

    PortDriver& driver() { return driver_; }
    events::EventPump& pump() { return pump_; }
    events::LinkTimers& timers() { return timers_; }
    panels::StatusPanels& panels() { return panels_; }

  private:
    // Poll passes until the status read at the start of a pass shows `wanted` in its two buffer
    // bits, the poll timer runs out, or the status cannot be read. The status read last; none in
    // the last case.
    std::optional<std::uint8_t> pollStatus(std::uint8_t wanted);
    PortRead readAfterPoll(std::uint16_t port);
    // The Status panel hears of a driver failure as "Program error.".
    void tellDriverFailure();

    PortDriver& driver_;
    events::EventPump& pump_;
    events::LinkTimers& timers_;
    panels::StatusPanels& panels_;
};

// WritePort and ReadPort for one byte, with the port and byte spelled as the text they take.
bool WriteByte(PortAccess& ports, std::uint16_t port, std::uint8_t byte);
PortRead ReadByte(PortAccess& ports, std::uint16_t port);

}  // namespace talverk::link
