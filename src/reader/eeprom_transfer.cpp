#include "reader/eeprom_transfer.hpp"

#include <chrono>

#include "image/checksum.hpp"
#include "link/exclusive_use.hpp"
#include "reader/reader_messages.hpp"

namespace talverk::reader {

using namespace std::chrono_literals;

EepromTransfer::EepromTransfer(link::PortAccess& ports, image::ConfigImage& image,
                               TransferWindow& window)
    : ports_(ports), image_(image), window_(window), commands_(ports), frames_(ports, image) {}

bool EepromTransfer::ReadFromEeprom() {
    return runAlone(&EepromTransfer::readSequence);
}

bool EepromTransfer::WriteToEeprom() {
    return runAlone(&EepromTransfer::writeSequence);
}

bool EepromTransfer::runAlone(void (EepromTransfer::*sequence)()) {
    // A second transfer would share the timers and the receive buffer with the first.
    if (running_) {
        return false;
    }
    running_ = true;
    {
        // Otherwise the operating system's keyboard driver takes the replies meant for us.
        const link::ExclusiveUse controller(ports_.driver());
        if (controller.held()) {
            (this->*sequence)();
        } else {
            ports_.panels().ShowStatus(link::kProgramError);
        }
    }
    running_ = false;
    return true;
}

void EepromTransfer::readSequence() {
    ports_.panels().ShowStatus("");
    if (takeLine()) {
        disableButtons();
        frames_.ReadEepromFrame();
        // Judged as it arrived: showing rewrites values the window stores otherwise (Trade Show
        // as 6, the speed's low bits), and an edit during the waits below writes into the image,
        // either of which would fail a sound reader's checksum.
        const bool sound = image::VerifyChecksum(image_);
        ports_.WaitMs(100ms);
        resetReaderAndHandBack();
        // Whatever the read brought is shown.
        window_.ShowConfigImage();
        if (!sound) {
            ports_.panels().ShowStatus(kEepromDataError);
        }
        window_.EnableAllBtn();
    } else {
        abandonLine();
    }
    resetKeyboard();
}

void EepromTransfer::writeSequence() {
    ports_.panels().ShowStatus("");
    window_.PreWriteConsistency();
    window_.ControlsToImage();
    image::ComputeChecksum(image_);
    if (takeLine()) {
        disableButtons();
        // The image may have been edited while the line was taken.
        if (image::VerifyChecksum(image_)) {
            frames_.WriteEepromFrame();
            ports_.WaitMs(100ms);
        } else {
            ports_.panels().ShowStatus(kEepromDataError);
        }
        resetReaderAndHandBack();
        window_.EnableAllBtn();
    } else {
        abandonLine();
    }
    resetKeyboard();
}

bool EepromTransfer::takeLine() {
    ports_.WaitMs(100ms);
    commands_.DisableMousePort();
    ports_.WaitMs(100ms);
    // A reader that missed setting mode fails the frame exchange on its own.
    frames_.EnterSettingMode();
    ports_.WaitMs(100ms);
    return commands_.DisableKeyboardAndMouse();
}

void EepromTransfer::disableButtons() {
    ports_.WaitMs(500ms);
    window_.DisableAllBtn();
    ports_.WaitMs(150ms);
}

void EepromTransfer::resetReaderAndHandBack() {
    frames_.ResetReader();
    ports_.WaitMs(3000ms);
    commands_.RestoreKeyboardAndMouse();
}

void EepromTransfer::abandonLine() {
    frames_.ResetReader();
    commands_.RestoreKeyboardAndMouse();
    ports_.panels().ShowStatus(kDisableKeyboardAndMouseError);
}

void EepromTransfer::resetKeyboard() {
    ports_.WaitMs(100ms);
    commands_.ResetKeyboard();
}

}  // namespace talverk::reader
