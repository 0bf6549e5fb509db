#pragma once

#include "image/config_image.hpp"
#include "link/controller_commands.hpp"
#include "link/port_access.hpp"
#include "reader/reader_frames.hpp"
#include "reader/transfer_window.hpp"

namespace talverk::reader {

// The two end-to-end exchanges with the reader: take the keyboard line from the PC, exchange one
// frame, reset the reader, hand the line back and reset the PC keyboard, with the protocol's
// pauses between the steps. Every step pumps events, so a request can arrive while one runs; only
// one transfer runs at a time. Each holds exclusive use of the controller from its first port
// access to the end of the keyboard reset; when that cannot be had it touches no port and ends
// with "Program error." in the Status panel.
class EepromTransfer {
  public:
    EepromTransfer(link::PortAccess& ports, image::ConfigImage& image, TransferWindow& window);
    EepromTransfer(const EepromTransfer&) = delete;
    EepromTransfer& operator=(const EepromTransfer&) = delete;

    // "Read from EEPROM": the reader's EEPROM into the image. False, and nothing done, while a
    // transfer runs.
    bool ReadFromEeprom();
    // "Write to EEPROM": the image, prepared by the window and checksummed, into the reader's
    // EEPROM. False, and nothing done, while a transfer runs.
    bool WriteToEeprom();
    bool running() const { return running_; }

    const ReaderFrames& frames() const { return frames_; }

  private:
    bool runAlone(void (EepromTransfer::*sequence)());
    void readSequence();
    void writeSequence();
    // Mouse port off, setting mode, keyboard and mouse off; the result of the last.
    bool takeLine();
    void disableButtons();
    // Reader reset, the pause after it, and the controller handed back.
    void resetReaderAndHandBack();
    // The line could not be taken: reset the reader and hand back what was taken.
    void abandonLine();
    void resetKeyboard();

    link::PortAccess& ports_;
    image::ConfigImage& image_;
    TransferWindow& window_;
    link::ControllerCommands commands_;
    ReaderFrames frames_;
    bool running_ = false;
};

}  // namespace talverk::reader
