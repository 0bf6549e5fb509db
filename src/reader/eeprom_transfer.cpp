#include "reader/eeprom_transfer.hpp"

#include <algorithm>
#include <chrono>

#include "image/checksum.hpp"
#include "link/exclusive_use.hpp"
#include "link/port_results.hpp"
#include "reader/reader_messages.hpp"

namespace talverk::reader {

using namespace std::chrono_literals;

namespace {

static_assert(kEepromLength == image::kImageSize, "the EEPROM frame carries the whole image");

EepromBytes ImageBytes(const image::ConfigImage& image) {
    EepromBytes bytes{};
    std::copy_n(image.begin(), bytes.size(), bytes.begin());
    return bytes;
}

}  // namespace

EepromTransfer::EepromTransfer(TransferStack& stack, image::ConfigImage& image,
                               TransferWindow& window)
    : stack_(stack),
      trail_(stack.trail()),
      ports_(stack.ports()),
      commands_(stack.commands()),
      frames_(stack.frames()),
      image_(image),
      window_(window) {}

TransferOutcome EepromTransfer::ReadFromEeprom() {
    return runAlone(&EepromTransfer::readSequence);
}

TransferOutcome EepromTransfer::WriteToEeprom() {
    return runAlone(&EepromTransfer::writeSequence);
}

TransferOutcome EepromTransfer::runAlone(void (EepromTransfer::*sequence)(TransferOutcome&)) {
    // A second transfer would share the timers and the receive buffer with the first.
    if (running_) {
        return {};
    }
    running_ = true;
    trail_.clear();
    TransferOutcome outcome;
    {
        // Otherwise the operating system's keyboard driver takes the replies meant for us.
        const link::ExclusiveUse controller(ports_.driver());
        if (controller.held()) {
            (this->*sequence)(outcome);
        } else {
            outcome.reach = TransferReach::kControllerRefused;
            ports_.panels().ShowStatus(link::kProgramError);
        }
    }
    outcome.message = trail_.last();
    running_ = false;
    return outcome;
}

void EepromTransfer::readSequence(TransferOutcome& outcome) {
    ports_.panels().ShowStatus("");
    if (takeLine(outcome)) {
        disableButtons();
        readFrame(outcome);
        // Judged as it arrived: showing rewrites values the window stores otherwise (Trade Show
        // as 6, the speed's low bits), and an edit during the waits below writes into the image,
        // either of which would fail a sound reader's checksum.
        outcome.checksumHolds = image::VerifyChecksum(image_);
        ports_.WaitMs(100ms);
        close(outcome, ReaderEnding::kResetAndSettle, [this, &outcome] {
            // Whatever the read brought is shown.
            window_.ShowConfigImage();
            if (!outcome.checksumHolds) {
                ports_.panels().ShowStatus(kEepromDataError);
            }
            window_.EnableAllBtn();
        });
        outcome.succeeded = outcome.reply.whole && outcome.checksumHolds && outcome.tailClean();
    } else {
        abandonLine(outcome);
    }
}

void EepromTransfer::writeSequence(TransferOutcome& outcome) {
    ports_.panels().ShowStatus("");
    window_.PreWriteConsistency();
    window_.ControlsToImage();
    image::ComputeChecksum(image_);
    if (takeLine(outcome)) {
        disableButtons();
        // The image may have been edited while the line was taken.
        outcome.checksumHolds = image::VerifyChecksum(image_);
        if (outcome.checksumHolds) {
            // Taken before the first wait: an edit made while the frame goes out must not reach
            // the reader half-way, under a checksum computed before it.
            const WriteReply reply = frames_.WriteEepromFrame(ImageBytes(image_));
            outcome.written = reply.step.done ? ReaderWrite::kAcknowledged
                              : reply.refused ? ReaderWrite::kRefused
                                              : ReaderWrite::kUnconfirmed;
            ports_.WaitMs(100ms);
        } else {
            ports_.panels().ShowStatus(kEepromDataError);
        }
        close(outcome, ReaderEnding::kResetAndSettle, [this] { window_.EnableAllBtn(); });
        outcome.succeeded = outcome.written == ReaderWrite::kAcknowledged && outcome.tailClean();
    } else {
        abandonLine(outcome);
    }
}

bool EepromTransfer::takeLine(TransferOutcome& outcome) {
    ports_.WaitMs(100ms);
    commands_.DisableMousePort();
    ports_.WaitMs(100ms);
    // A reader that missed setting mode fails the frame exchange on its own.
    frames_.EnterSettingMode();
    ports_.WaitMs(100ms);
    const bool taken = commands_.DisableKeyboardAndMouse().done;
    outcome.reach = taken ? TransferReach::kLineTaken : TransferReach::kLineNotTaken;
    return taken;
}

void EepromTransfer::disableButtons() {
    ports_.WaitMs(500ms);
    window_.DisableAllBtn();
    ports_.WaitMs(150ms);
}

void EepromTransfer::readFrame(TransferOutcome& outcome) {
    const ReadReply reply = frames_.ReadEepromFrame();
    const auto data = frames_.replyData(reply);
    // A frame that announces more than the image holds writes none of it.
    if (data.size() <= image::kImageSize) {
        for (std::size_t k = 0; k < data.size(); ++k) {
            image_[k] = data[k];
            ports_.pump().processPending();
        }
        outcome.bytesCopied = data.size();
    }
    outcome.reply = frames_.JudgeReply(reply);
}

void EepromTransfer::close(TransferOutcome& outcome, ReaderEnding ending,
                           const std::function<void()>& handedBack) {
    const TailResult tail = CloseTransfer(stack_, ending, handedBack);
    outcome.readerReset = tail.readerReset;
    outcome.handedBack = tail.handedBack;
    outcome.tailDriverFailed = tail.driverFailed;
}

void EepromTransfer::abandonLine(TransferOutcome& outcome) {
    close(outcome, ReaderEnding::kReset,
          [this] { ports_.panels().ShowStatus(kDisableKeyboardAndMouseError); });
}

}  // namespace talverk::reader
