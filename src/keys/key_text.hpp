#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "image/config_image.hpp"
#include "image/layout.hpp"

namespace talverk::keys {

// What the key boxes show for stored key bytes: labels of scan codes, or the characters of ALT
// mode's character codes. A byte of 0 and a scan code without a label show nothing.

// The grave-accent key's code ends a sequence in scan-code mode; showing cuts it off.
inline constexpr std::uint8_t kSequenceEndMark = 0x0E;

// The keys a sequence box shows: in scan-code mode those before the end mark, in ALT mode all six.
std::span<const std::uint8_t> ShownKeys(std::span<const std::uint8_t, image::kSequenceLength> bytes,
                                        bool altMode);
std::string SequenceText(std::span<const std::uint8_t> keys, bool altMode);
// The text of a sequence key; a key box shows `SequenceText` of the `ShownKeys`.
std::string SequenceKeyText(std::uint8_t key, bool altMode);

// The carriage-return code's and the separator's box, where bit 7 of a scan code means Shift.
std::string HeldKeyText(std::uint8_t key, bool altMode);

// The send key's box: OutKey's label with "Set Key" selected, nothing with "Any Key" or "Disable".
std::string SendKeyText(const image::ConfigImage& image);

}  // namespace talverk::keys
