/*
 * Chooses, by entry mode, which function turns stored key bytes into text, and joins the results
 * for a whole sequence.
 */
#include "keys/key_text.hpp"

#include <algorithm>

#include "image/list_items.hpp"
#include "keys/alt_mode_text.hpp"
#include "keys/scan_code_table.hpp"
#include "keys/single_key_label.hpp"

namespace talverk::keys {

std::span<const std::uint8_t> ShownKeys(std::span<const std::uint8_t, image::kSequenceLength> bytes,
                                        bool altMode) {
    if (altMode) {
        return bytes;
    }
    // Without an end mark the search stops at the end and all six bytes are returned. The span
    // points into the caller's bytes, which must outlive it.
    return {bytes.begin(), std::ranges::find(bytes, kSequenceEndMark)};
}

std::string SequenceText(std::span<const std::uint8_t> keys, bool altMode) {
    std::string text;
    for (std::uint8_t key : keys) {
        text += SequenceKeyText(key, altMode);
    }
    return text;
}

std::string SequenceKeyText(std::uint8_t key, bool altMode) {
    return altMode ? AltModeCharacter(key) : ScanCodeLabel(key);
}

std::string HeldKeyText(std::uint8_t key, bool altMode) {
    // The two scan-code labels differ for bytes with bit 7: 0x96 reads "[1]" in a sequence but
    // "[SHF][1]" here.
    return altMode ? AltModeCharacter(key) : SingleKeyLabel(key);
}

std::string SendKeyText(const image::ConfigImage& image) {
    if (image::SendControlOption(image) != image::kSetKeyOption) {
        return {};
    }
    return ScanCodeLabel(image::Get(image, image::kOutKey));
}

}  // namespace talverk::keys
