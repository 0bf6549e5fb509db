#pragma once

#include <cstdint>
#include <string_view>

#include "link/port_access.hpp"
#include "link/port_results.hpp"

namespace talverk::link {

// The exchanges with the keyboard controller that take the PC's keyboard and mouse away for a
// transfer and hand them back. Commands are retried only after a failed write, at most three
// attempts; a reply time-out is never retried. Their only output besides their results is the
// Keyboard and Mouse panels.
class ControllerCommands {
  public:
    explicit ControllerCommands(PortAccess& ports);

    StepResult DisableKeyboard();
    StepResult EnableKeyboard();
    StepResult DisableMousePort();
    StepResult EnableMousePort();
    // Command byte 0x24 for a transfer: no interrupts, no translation, mouse interface off; not
    // done when it could not be written.
    StepResult SetTransferCommandByte();
    // Command byte 0x67, whatever was there before the transfer; not done when it could not be
    // written.
    StepResult RestoreCommandByte();
    // Resets the keyboard line, waits for its self-test and sets the lights to Num Lock only,
    // leaving the controller with nothing for the host; done when the keyboard passed its
    // self-test and took the lights.
    StepResult ResetKeyboard();
    // Opens a transfer; on failure hands back what it took and waits 3000 ms.
    StepResult DisableKeyboardAndMouse();
    // Closes a transfer; done when both the command byte and the mouse port are back.
    StepResult RestoreKeyboardAndMouse();

  private:
    StepResult switchKeyboard(std::uint8_t command, std::uint8_t reply, std::string_view switched,
                              std::string_view unchanged);
    StepResult switchMousePort(std::uint8_t command, std::string_view switched);
    StepResult writeCommandByte(std::uint8_t value);

    PortAccess& ports_;
};

}  // namespace talverk::link
