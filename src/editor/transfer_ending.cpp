#include "editor/transfer_ending.hpp"

namespace talverk::editor {
namespace {

// A read changes nothing in the reader; a write whose frame went out unconfirmed leaves it
// unknown, as the reader may have taken the frame before its helper ended; one it refused, as it
// was.
std::string ReaderAfter(TransferKind kind, const reader::TransferOutcome& outcome) {
    if (kind == TransferKind::kRead) {
        return outcome.reply.whole && outcome.checksumHolds
                   ? "The reader's settings were read whole; the reader was not changed."
                   : "The reader's settings were not read; the reader was not changed.";
    }
    switch (outcome.written) {
        case reader::ReaderWrite::kAcknowledged:
            return "The reader confirmed the settings: it holds them now.";
        case reader::ReaderWrite::kRefused:
            return "The reader refused the settings and kept those it held.";
        case reader::ReaderWrite::kUnconfirmed:
            return "The settings were sent but the reader did not confirm them, so what it holds "
                   "now is unknown.";
        case reader::ReaderWrite::kNotSent:
            break;
    }
    return "The reader was not written: it holds its settings as before.";
}

}  // namespace

std::string TransferEndingMessage(TransferKind kind, const reader::TransferOutcome& outcome,
                                  const link::PortDriver& driver) {
    if (driver.handedBackBy() != link::HandedBackBy::kHolder) {
        return driver.failureMessage() + '\n' + ReaderAfter(kind, outcome);
    }
    if (outcome.reach == reader::TransferReach::kControllerRefused) {
        return driver.failureMessage();
    }
    return {};
}

}  // namespace talverk::editor
