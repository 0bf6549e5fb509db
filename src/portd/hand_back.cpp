#include "portd/hand_back.hpp"

#include <algorithm>
#include <vector>

#include "link/controller_commands.hpp"
#include "link/port_access.hpp"
#include "link/port_results.hpp"
#include "panels/status_panels.hpp"
#include "reader/reader_frames.hpp"
#include "reader/reader_wire.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_tail.hpp"

namespace talverk::portd {

bool HandBack(link::PortDriver& driver, events::EventPump& pump,
              std::span<const reader::KeyboardLineWatch> line, Takeover takeover) {
    driver.open();
    const bool taken =
        takeover == Takeover::kHeld ||
        (takeover == Takeover::kBegin ? driver.beginExclusive() : driver.reclaimExclusive());
    // Nobody watches the helper's panels.
    panels::NoPanels panels;
    reader::TransferStack stack(driver, pump, panels);
    link::PortAccess& ports = stack.ports();
    link::ControllerCommands& commands = stack.commands();
    // Only whether every access went through counts; what the devices answered does not.
    link::StepResult steps;
    std::vector<reader::KeyboardLineWatch> now(line.begin(), line.end());
    // A command byte announced but never sent would take the next byte for itself. Any command
    // cancels it; this one is undone when the mouse port opens again below.
    if (std::ranges::any_of(now, &reader::KeyboardLineWatch::commandByteNext)) {
        steps.took(commands.DisableMousePort());
        for (reader::KeyboardLineWatch& l : now) {
            l.observe(link::kStatusPort, link::kDisableMousePort);
        }
    }
    // A reply the client never read would hold up every byte below for a poll time-out.
    steps.emptied(ports.TakeWaitingBytes(reader::kReceiveBufferSize));
    for (const std::uint8_t byte : reader::LineEnding(now)) {
        steps.wrote(reader::SendToReader(ports, byte));
    }
    // The reader's answer to the frame just ended.
    steps.emptied(ports.TakeWaitingBytes());
    const bool settingMode =
        std::ranges::any_of(now, &reader::KeyboardLineWatch::settingModeMayBeOn);
    const reader::TailResult tail = reader::CloseTransfer(
        stack, settingMode ? reader::ReaderEnding::kResetAndSettle : reader::ReaderEnding::kNone);
    steps.driverFailed = steps.driverFailed || tail.driverFailed;
    if (taken) {
        driver.endExclusive();
    }
    return taken && !steps.driverFailed;
}

}  // namespace talverk::portd
