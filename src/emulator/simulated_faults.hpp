#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace talverk::emulator {

// `count` of a fault that keeps firing.
inline constexpr int kEvery = std::numeric_limits<int>::max();

// Driver reads or writes that fail on purpose. Of the calls that match `port` and `value`, the
// `first`-th (counted from 1) and the `count` - 1 after it fail.
struct CallFault {
    std::optional<std::uint16_t> port{};  // any port when empty
    // The byte written, or the byte the read would give; any byte when empty.
    std::optional<std::uint8_t> value{};
    int first = 1;
    int count = kEvery;
};

// What the host asked of the reader, as far as the reader's answer goes.
enum class ReaderRequest {
    kSettingMode,
    kDisableKeyboard,
    kEnableKeyboard,
    kResetKeyboard,
    kSetLights,
    kLightMask,
    kWriteEeprom,
    kReadEeprom,
    kResetReader,
    kUnknownFrame,
};

// Answers of the reader that never reach the controller, counted like `CallFault`. The reader
// still does what was asked.
struct LostReply {
    ReaderRequest request{};
    // Only the first such byte of the answer; the whole answer when empty.
    std::optional<std::uint8_t> byte{};
    int first = 1;
    int count = kEvery;
};

// Everything the simulated controller and reader can do wrong; the default does nothing wrong.
struct SimulatedFaults {
    bool openFails = false;
    // The controller cannot be taken from the operating system.
    bool exclusiveRefused = false;
    std::vector<CallFault> failingReads{};
    std::vector<CallFault> failingWrites{};
    // Status bit 1 stays set; writes land all the same.
    bool stuckBusy = false;

    // Nothing on the keyboard line hears the host: no answers, and the reader stays as it was.
    bool silent = false;
    std::vector<LostReply> lostReplies{};
    // Every frame is refused with a NAK and has no effect.
    bool nakEveryFrame = false;
    bool corruptReplyCheck = false;
    // The reply frame announces and carries this many data bytes; those past the EEPROM are 0.
    std::optional<std::uint8_t> replyLength{};
    // Sent between the acknowledge of a read request and the reply frame.
    std::vector<std::uint8_t> beforeReplyFrame{};
};

}  // namespace talverk::emulator
