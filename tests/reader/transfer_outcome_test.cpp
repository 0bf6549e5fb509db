/*
 * Runs whole EEPROM reads and writes against a simulated reader with chosen faults and compares
 * the returned TransferOutcome, field by field, with a table row. A row's faults go into a fresh
 * ReaderHarness, Run picks the read or the write, and the expectations look at nothing but the
 * returned value. Rows therefore share no state and can be added or reordered freely. Together
 * they fix which failure gives the message when several things go wrong, and that data moved
 * correctly is not enough for success.
 */
#include "reader/transfer_outcome.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "emulator/simulated_faults.hpp"
#include "reader/reader_harness.hpp"
#include "reader/reader_messages.hpp"

namespace talverk::reader {
namespace {

using fakes::ReaderHarness;
using fakes::Transfer;

// The rows name these fields in designated initializers, which C++ accepts only in declaration
// order, so moving a field here means moving it in every row. A field left out of a row is
// value-initialized without an error, and the test then expects zero, false or an empty text.
struct OutcomeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    std::string name;
    Transfer transfer;
    // Empty braces mean a run without faults.
    emulator::SimulatedFaults faults;
    // How far the transfer got before any frame. Only rows with kLineTaken expect bytes read or a
    // write that was sent.
    TransferReach reach;
    // Every row that succeeds has the line taken, the reader reset and both devices handed back.
    // The reverse does not hold: a port fault after the frame leaves all of these true and still
    // makes this false.
    bool succeeded;
    std::string message;
    // Counts what came from the reader, so it is 0 for a write, even a clean one. A full read
    // gives 128; a reply cut to 0x40 gives 64.
    std::size_t bytesRead;
    // Speaks of the image, not of the transfer: it is true in NakRead, where no byte arrived, and
    // in WrongCheckByte, where the read failed. It is false in the rows that never took the line.
    bool checksumHolds;
    // Stays kNotSent for reads and for writes that stop before the frame. Once the reader has
    // acknowledged, a failed reset or a later port fault does not take that back.
    ReaderWrite written;
    // False turns a transfer that took the line into a failure, even when all 128 bytes were read
    // or the write was acknowledged.
    bool readerReset;
    // Independent of success: most failed rows still expect both devices back.
    HandedBack handedBack;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutcomeCase. Without it a failure would print the row as raw bytes.
void PrintTo(const OutcomeCase& row, std::ostream* os) {
    *os << row.name;
}

// Holds nothing, because the harness needs the row's faults at construction and is built in the
// test body.
class TransferOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(TransferOutcomeTest, SaysWhatTheTransferDid) {
    const OutcomeCase& row = GetParam();
    // The faults are set before the harness opens the port driver, so they already apply to that
    // opening and not just to the transfer.
    ReaderHarness h(row.faults);

    const TransferOutcome outcome = fakes::Run(h, row.transfer);

    // EXPECT rather than ASSERT, so one run shows every field that differs and not only the first.
    EXPECT_EQ(outcome.reach, row.reach);
    EXPECT_EQ(outcome.succeeded, row.succeeded);
    EXPECT_EQ(outcome.message, row.message);
    EXPECT_EQ(outcome.bytesRead(), row.bytesRead);
    EXPECT_EQ(outcome.checksumHolds, row.checksumHolds);
    EXPECT_EQ(outcome.written, row.written);
    EXPECT_EQ(outcome.readerReset, row.readerReset);
    // The two devices are compared apart, so a failure says which one was not handed back.
    EXPECT_EQ(outcome.handedBack.controller, row.handedBack.controller);
    EXPECT_EQ(outcome.handedBack.keyboard, row.handedBack.keyboard);
}

// Expected in two situations that reach tells apart: the controller was refused at the start, or a
// port access failed after the frame in a transfer that otherwise went through.
const std::string kProgramError(link::kProgramError);
// Goes with kLineNotTaken whether or not the reader was reset, so it takes precedence over the
// reset message: ReaderSilent expects it with readerReset false.
const std::string kLineError(kDisableKeyboardAndMouseError);
// Takes precedence over the frame's own error once the line is taken: in NakRead the read is
// refused as well, yet this is the message.
const std::string kResetFail(kReaderResetFail);
// For the rows where both devices come back, failed ones included.
constexpr HandedBack kAllBack{.controller = true, .keyboard = true};

// Timing and repetition of a port fault decide the result. Byte 0xA7 refused at the status port
// without a limit means the line is never taken; with the limit 1, 1 the retry gets through and
// the read succeeds. A refusal of 0x67 or 0xFF at the data port, also limited to 1, 1, comes after
// the frame: the retry works there too, but the outcome is kProgramError. The lambda at the end
// names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Rows, TransferOutcomeTest,
    ::testing::Values(
        OutcomeCase{.name = "CleanRead",
                    .transfer = Transfer::kRead,
                    .faults = {},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = true,
                    .message = std::string(kReadEepromOk),
                    .bytesRead = 128,
                    .checksumHolds = true,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = true,
                    .handedBack = kAllBack},
        OutcomeCase{.name = "CleanWrite",
                    .transfer = Transfer::kWrite,
                    .faults = {},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = true,
                    .message = std::string(kWriteEepromOk),
                    .bytesRead = 0,
                    .checksumHolds = true,
                    .written = ReaderWrite::kAcknowledged,
                    .readerReset = true,
                    .handedBack = kAllBack},
        // Neither the reader nor the keyboard answers; the controller takes its bytes all the same.
        OutcomeCase{.name = "ReaderSilent",
                    .transfer = Transfer::kRead,
                    .faults = {.silent = true},
                    .reach = TransferReach::kLineNotTaken,
                    .succeeded = false,
                    .message = kLineError,
                    .bytesRead = 0,
                    .checksumHolds = false,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = false,
                    .handedBack = {.controller = true, .keyboard = false}},
        // The reset is refused too.
        OutcomeCase{.name = "NakRead",
                    .transfer = Transfer::kRead,
                    .faults = {.nakEveryFrame = true},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = kResetFail,
                    .bytesRead = 0,
                    .checksumHolds = true,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = false,
                    .handedBack = kAllBack},
        OutcomeCase{.name = "NakWrite",
                    .transfer = Transfer::kWrite,
                    .faults = {.nakEveryFrame = true},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = kResetFail,
                    .bytesRead = 0,
                    .checksumHolds = true,
                    .written = ReaderWrite::kRefused,
                    .readerReset = false,
                    .handedBack = kAllBack},
        // The data are in the image before the check byte is compared, and they are sound.
        OutcomeCase{.name = "WrongCheckByte",
                    .transfer = Transfer::kRead,
                    .faults = {.corruptReplyCheck = true},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = std::string(kReadEepromError),
                    .bytesRead = 128,
                    .checksumHolds = true,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = true,
                    .handedBack = kAllBack},
        OutcomeCase{.name = "ShortReply",
                    .transfer = Transfer::kRead,
                    .faults = {.replyLength = 0x40},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = std::string(kEepromDataError),
                    .bytesRead = 64,
                    .checksumHolds = false,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = true,
                    .handedBack = kAllBack},
        OutcomeCase{.name = "ResetUnconfirmedAfterARead",
                    .transfer = Transfer::kRead,
                    .faults = {.lostReplies = {{.request = emulator::ReaderRequest::kResetReader}}},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = kResetFail,
                    .bytesRead = 128,
                    .checksumHolds = true,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = false,
                    .handedBack = kAllBack},
        // The reader holds the settings, but the transfer did not end as it should.
        OutcomeCase{.name = "ResetUnconfirmedAfterAWrite",
                    .transfer = Transfer::kWrite,
                    .faults = {.lostReplies = {{.request = emulator::ReaderRequest::kResetReader}}},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = kResetFail,
                    .bytesRead = 0,
                    .checksumHolds = true,
                    .written = ReaderWrite::kAcknowledged,
                    .readerReset = false,
                    .handedBack = kAllBack},
        // Taking the line hands back what it took before the transfer hands back the rest.
        OutcomeCase{.name = "LineNotTaken",
                    .transfer = Transfer::kWrite,
                    .faults = {.failingWrites = {{link::kStatusPort, 0xA7}}},
                    .reach = TransferReach::kLineNotTaken,
                    .succeeded = false,
                    .message = kLineError,
                    .bytesRead = 0,
                    .checksumHolds = false,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = true,
                    .handedBack = kAllBack},
        // Nothing was taken, so nothing is handed back.
        OutcomeCase{.name = "ExclusiveUseRefused",
                    .transfer = Transfer::kWrite,
                    .faults = {.exclusiveRefused = true},
                    .reach = TransferReach::kControllerRefused,
                    .succeeded = false,
                    .message = kProgramError,
                    .bytesRead = 0,
                    .checksumHolds = false,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = false,
                    .handedBack = {}},
        // A port access that failed before the frame, and was retried, leaves the success alone.
        OutcomeCase{.name = "PortFaultBeforeTheFrame",
                    .transfer = Transfer::kRead,
                    .faults = {.failingWrites = {{link::kStatusPort, 0xA7, 1, 1}}},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = true,
                    .message = std::string(kReadEepromOk),
                    .bytesRead = 128,
                    .checksumHolds = true,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = true,
                    .handedBack = kAllBack},
        // The last step of all: the keyboard reset is retried and the keyboard comes back, but a
        // driver call failed after the frame.
        OutcomeCase{.name = "PortFaultInTheKeyboardReset",
                    .transfer = Transfer::kWrite,
                    .faults = {.failingWrites = {{link::kDataPort, 0xFF, 1, 1}}},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = kProgramError,
                    .bytesRead = 0,
                    .checksumHolds = true,
                    .written = ReaderWrite::kAcknowledged,
                    .readerReset = true,
                    .handedBack = kAllBack},
        // A port access that fails after the frame spoils the success, though the reader was
        // reset and the controller in the end handed back.
        OutcomeCase{.name = "PortFaultAfterTheFrame",
                    .transfer = Transfer::kRead,
                    .faults = {.failingWrites = {{link::kDataPort, 0x67, 1, 1}}},
                    .reach = TransferReach::kLineTaken,
                    .succeeded = false,
                    .message = kProgramError,
                    .bytesRead = 128,
                    .checksumHolds = true,
                    .written = ReaderWrite::kNotSent,
                    .readerReset = true,
                    .handedBack = kAllBack}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talverk::reader
