#pragma once

#include <functional>

#include "image/config_image.hpp"
#include "link/controller_commands.hpp"
#include "link/port_access.hpp"
#include "reader/reader_frames.hpp"
#include "reader/status_trail.hpp"
#include "reader/transfer_outcome.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_tail.hpp"
#include "reader/transfer_window.hpp"

namespace talverk::reader {

// The two end-to-end exchanges with the reader: take the keyboard line from the PC, exchange one
// frame, reset the reader, hand the line back and reset the PC keyboard, with the protocol's
// pauses between the steps. Every step pumps events, so a request can arrive while one runs; only
// one transfer runs at a time. Each holds exclusive use of the controller from its first port
// access to the end of the keyboard reset; when that cannot be had it touches no port and ends
// with "Program error." in the Status panel. The panels tell the user how it went; the outcome,
// made from the steps' own results, tells the caller.
class EepromTransfer {
  public:
    // Works through the layers of `stack`, which must outlive it.
    EepromTransfer(TransferStack& stack, image::ConfigImage& image, TransferWindow& window);
    EepromTransfer(const EepromTransfer&) = delete;
    EepromTransfer& operator=(const EepromTransfer&) = delete;

    // "Read from EEPROM": the reader's EEPROM into the image. Nothing done while a transfer runs.
    TransferOutcome ReadFromEeprom();
    // "Write to EEPROM": the image, prepared by the window and checksummed, into the reader's
    // EEPROM. Nothing done while a transfer runs.
    TransferOutcome WriteToEeprom();
    bool running() const { return running_; }

  private:
    TransferOutcome runAlone(void (EepromTransfer::*sequence)(TransferOutcome&));
    void readSequence(TransferOutcome& outcome);
    void writeSequence(TransferOutcome& outcome);
    // Mouse port off, setting mode, keyboard and mouse off; the result of the last.
    bool takeLine(TransferOutcome& outcome);
    void disableButtons();
    // The reply frame's data go into the image before its check byte is judged.
    void readFrame(TransferOutcome& outcome);
    // The closing steps, into `outcome`.
    void close(TransferOutcome& outcome, ReaderEnding ending,
               const std::function<void()>& handedBack);
    // The line could not be taken: reset the reader and hand back what was taken.
    void abandonLine(TransferOutcome& outcome);

    TransferStack& stack_;
    StatusTrail& trail_;
    link::PortAccess& ports_;
    link::ControllerCommands& commands_;
    ReaderFrames& frames_;
    image::ConfigImage& image_;
    TransferWindow& window_;
    bool running_ = false;
};

}  // namespace talverk::reader
