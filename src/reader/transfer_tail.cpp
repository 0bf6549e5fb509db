/*
 * Runs the closing steps in a fixed order without stopping at a failed one, so the controller's
 * restore is still tried when the reader does not answer its reset.
 */
#include "reader/transfer_tail.hpp"

#include <chrono>

#include "link/port_results.hpp"

namespace talverk::reader {

using namespace std::chrono_literals;

TailResult CloseTransfer(TransferStack& stack, ReaderEnding ending,
                         const std::function<void()>& handedBack) {
    link::PortAccess& ports = stack.ports();
    link::ControllerCommands& commands = stack.commands();
    link::StepResult steps;
    TailResult tail;
    if (ending != ReaderEnding::kNone) {
        tail.readerReset = steps.took(stack.frames().ResetReader());
    }
    if (ending == ReaderEnding::kResetAndSettle) {
        ports.WaitMs(3000ms);
    }
    tail.handedBack.controller = steps.took(commands.RestoreKeyboardAndMouse());
    // The callback is empty by default, and calling an empty std::function throws, which would
    // skip the keyboard's reset.
    if (handedBack) {
        handedBack();
    }
    ports.WaitMs(100ms);
    tail.handedBack.keyboard = steps.took(commands.ResetKeyboard());
    tail.driverFailed = steps.driverFailed;
    return tail;
}

}  // namespace talverk::reader
