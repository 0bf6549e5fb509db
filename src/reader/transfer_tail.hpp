#pragma once

#include <functional>

#include "reader/transfer_outcome.hpp"
#include "reader/transfer_stack.hpp"

namespace talverk::reader {

// What the end of a transfer does with the reader.
enum class ReaderEnding {
    // The reset frame, then the pause the reader takes before the keyboard line is the PC's again.
    kResetAndSettle,
    // The reset frame alone: the line was never taken from the PC.
    kReset,
    // Nothing: setting mode was never asked for.
    kNone,
};

// How the closing steps went.
struct TailResult {
    // The reader answered its reset.
    bool readerReset = false;
    HandedBack handedBack;
    // A port access failed on the way ("Program error."): an answer may have been lost to it.
    bool driverFailed = false;
};

// The closing steps of every transfer, also run by the port helper for a client that can no longer
// run them: the reader's reset, command byte 0x67 and the mouse port, then the PC keyboard's reset
// and lights, with the protocol's pauses. `handedBack` runs once the controller is back, before the
// keyboard's reset.
TailResult CloseTransfer(TransferStack& stack, ReaderEnding ending,
                         const std::function<void()>& handedBack = {});

}  // namespace talverk::reader
