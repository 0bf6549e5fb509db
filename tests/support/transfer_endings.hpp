#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "editor/editor_messages.hpp"
#include "emulator/simulated_controller.hpp"
#include "link/port_access.hpp"
#include "reader/reader_messages.hpp"

namespace talverk::testing_support {

// The texts a transfer may leave in the Status panel when it ends; a Read shows what it brought,
// and showing has the last word on settings no control can show.
inline constexpr std::array<std::string_view, 10> kFinalStatus{
    editor::kDataError,       editor::kInputDataError,  reader::kReadEepromOk,
    reader::kReadEepromError, reader::kWriteEepromOk,   reader::kWriteEepromError,
    reader::kEepromDataError, reader::kReaderResetFail, reader::kDisableKeyboardAndMouseError,
    link::kProgramError,
};

inline bool IsFinalStatus(std::string_view status) {
    return std::ranges::find(kFinalStatus, status) != kFinalStatus.end();
}

// What every transfer writes last, however it went: the command byte 0x67, the mouse port on,
// then the keyboard reset and its lights.
inline constexpr std::array<emulator::PortByte, 6> kHandBack{
    {{0x64, 0x60}, {0x60, 0x67}, {0x64, 0xA8}, {0x60, 0xFF}, {0x60, 0xED}, {0x60, 0x02}}};

inline bool EndsWithHandBack(const std::vector<emulator::PortByte>& written) {
    return written.size() >= kHandBack.size() &&
           std::equal(kHandBack.begin(), kHandBack.end(), written.end() - kHandBack.size());
}

}  // namespace talverk::testing_support
