#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/command_byte_watch.hpp"

namespace talverk::reader {

// Follows the bytes a controller takes to tell where the device on its keyboard line, the reader,
// was left: in setting mode perhaps, or in the middle of a frame or of the lights command. It reads
// the line as the reader does; whether the reader really answered is not its business, so setting
// mode counts from the moment it was asked for.
class KeyboardLineWatch {
  public:
    // Notes a byte the controller took.
    void observe(std::uint16_t port, std::uint8_t value);

    // Setting mode was asked for, and no reset frame has gone out whole since.
    bool settingModeMayBeOn() const { return settingMode_; }
    // A frame, or the lights command, waits for more bytes.
    bool unfinished() const { return frame_.has_value() || lightMaskNext_; }
    // The controller takes the next data-port byte as its command byte.
    bool commandByteNext() const { return commandByte_.setsCommandByte(link::kDataPort); }
    // Nothing the reader was told needs undoing.
    bool atRest() const { return !settingMode_ && !unfinished() && !commandByteNext(); }
    // The command byte written last; empty before the first.
    std::optional<std::uint8_t> commandByte() const { return commandByte_.written(); }

    // Whether `byte`, sent next, would end the unfinished frame as one the reader takes.
    bool completesFrame(std::uint8_t byte) const;

  private:
    void frameByte(std::uint8_t byte);

    link::CommandByteWatch commandByte_;
    bool settingMode_ = false;
    bool lightMaskNext_ = false;
    // An unfinished frame's bytes after its header.
    std::optional<std::vector<std::uint8_t>> frame_;
};

// The bytes for the keyboard line that finish what any of `candidates`, each a way the line may
// stand, leaves unfinished: a frame gets the rest of its data and a check byte that cannot match,
// so the reader throws it away, and the lights command gets a mask. Each byte is one the reader
// passes over outside a frame, so the bytes do no harm where a candidate was wrong. Empty when no
// candidate leaves anything unfinished. Two candidates at most: more could leave no byte that is
// wrong as a check byte for all of them.
std::vector<std::uint8_t> LineEnding(std::span<const KeyboardLineWatch> candidates);

}  // namespace talverk::reader
