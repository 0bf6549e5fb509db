/*
 * Holds the fixed texts for the Status panel; as views of string literals they stay valid for the
 * whole program.
 */
#pragma once

#include <string_view>

namespace talverk::reader {

// What the reader exchanges tell the user in the Status panel.
inline constexpr std::string_view kEnterSettingModeFailed = "Enter setting mode failed";
inline constexpr std::string_view kEnterSettingModeOk = "Enter setting mode successfully";
inline constexpr std::string_view kDownloading = "Downloading....";
inline constexpr std::string_view kWriteEepromOk = "Write EEPROM OK";
// Covers a refusal, a missing answer and an acknowledged frame that lost a byte on its way out.
inline constexpr std::string_view kWriteEepromError = "Write EEPROM error";
// Speaks of the acknowledge alone; the reply frame is still to be received.
inline constexpr std::string_view kReaderResponseOk = "Reader response OK";
inline constexpr std::string_view kReaderResponseError = "Reader response error";
inline constexpr std::string_view kReceiving = "Receiving....";
inline constexpr std::string_view kReadEepromOk = "Read EEPROM OK";
inline constexpr std::string_view kReadEepromError = "Read EEPROM error";
// JudgeReply() shows kReadEepromError right after it, so this is not the read's last message.
inline constexpr std::string_view kLrcError = "LRC error";
inline constexpr std::string_view kReaderResetFail = "Reader reset fail";
inline constexpr std::string_view kEepromDataError = "EEPROM data error";
inline constexpr std::string_view kDisableKeyboardAndMouseError =
    "Disable keyboard and mouse error";

}  // namespace talverk::reader
