/*
 * Adds "[SHF]" for bit 7, testing 0x83 first because it has that bit too and would otherwise read
 * "[SHF][F7]".
 */
#include "keys/single_key_label.hpp"

#include "keys/scan_code_table.hpp"

namespace talverk::keys {

std::string SingleKeyLabel(std::uint8_t storedByte) {
    if (storedByte == kF7ScanCode) {
        return "[SHF][F5]";
    }
    if ((storedByte & kMarkerBit) != 0) {
        return "[SHF]" + ScanCodeLabel(storedByte);
    }
    return ScanCodeLabel(storedByte);
}

}  // namespace talverk::keys
