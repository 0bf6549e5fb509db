#pragma once

#include <cstdint>
#include <string>

namespace talverk::keys {

// Text of a stored carriage-return code or separator byte in scan-code mode, where bit 7 means
// the key was taken with Shift; 0x83 is shown as Shift with F5.
std::string SingleKeyLabel(std::uint8_t storedByte);

}  // namespace talverk::keys
