#pragma once

#include <cstddef>
#include <string>

#include "reader/reader_frames.hpp"

namespace talverk::reader {

// How far a transfer got.
enum class TransferReach {
    // Another transfer was running: nothing was done.
    kNotStarted,
    // The controller could not be taken from the operating system: no port was touched.
    kControllerRefused,
    // The keyboard and mouse could not be disabled: the reader was reset and the line handed back
    // without a frame.
    kLineNotTaken,
    // Keyboard and mouse were disabled for the frame exchange, and handed back after it.
    kLineTaken,
};

// What a write did to the reader's EEPROM.
enum class ReaderWrite {
    kNotSent,
    // The frame went out and the reader refused it (0x15): it kept what it held.
    kRefused,
    // The frame went out, but no answer said what the reader did with it: what it holds is
    // unknown.
    kUnconfirmed,
    // The reader acknowledged the whole frame; nothing read it back.
    kAcknowledged,
};

// What the end of a transfer gave back to the PC.
struct HandedBack {
    // Command byte 0x67 and the mouse port on again.
    bool controller = false;
    // The PC keyboard passed its reset's self-test and took its lights.
    bool keyboard = false;

    friend bool operator==(const HandedBack&, const HandedBack&) = default;
};

// What a Read or a Write did, for the program to decide on; the Status panel tells the user.
struct TransferOutcome {
    TransferReach reach = TransferReach::kNotStarted;
    // The frame went through ("Read EEPROM OK", "Write EEPROM OK") and nothing after it failed:
    // not the checksum, not the reader's reset, not a port access.
    bool succeeded = false;
    // The last Status message the transfer showed; a window's own messages during its waits are
    // not the transfer's.
    std::string message;
    // Whether the image's checksum held once the line was taken: over the bytes as the reader sent
    // them (Read), or over the image about to go out (Write, which sends nothing when it does not).
    bool checksumHolds = false;
    // Read only.
    ReadReply reply;
    std::size_t bytesCopied = 0;
    // Write only.
    ReaderWrite written = ReaderWrite::kNotSent;
    // The reader answered its reset.
    bool readerReset = false;
    // Nothing when the controller was never taken.
    HandedBack handedBack;
    // A port access failed while the transfer handed back ("Program error."), which may have cost
    // the reset's answer: told apart from a reader that did not answer.
    bool tailDriverFailed = false;

    bool ran() const { return reach != TransferReach::kNotStarted; }
    // The reader confirmed its reset and every port access of the closing steps went through, so
    // that a frame's success still stands.
    bool tailClean() const { return readerReset && !tailDriverFailed; }
    // Leading image bytes that now hold the reader's; 0 when a Read left the image as it was.
    std::size_t bytesRead() const { return bytesCopied; }
};

}  // namespace talverk::reader
