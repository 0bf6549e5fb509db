#pragma once

#include <cstdint>
#include <string>

namespace talverk::keys {

// UTF-8 text of an ALT-mode character code, read in the Windows-1252 code page the reader's
// users type their codes from. 0 is no character and gives empty text.
std::string AltModeCharacter(std::uint8_t code);

}  // namespace talverk::keys
