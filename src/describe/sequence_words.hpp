#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "describe/word_rules.hpp"

namespace talverk::describe {

// A single key's text, its byte noted when it has no label.
std::string KeyText(std::string_view text, std::uint8_t key);

// A sequence's keys as its box shows them, "Off" when it is off.
std::string SequenceText(const image::ConfigImage& image, image::Sequence sequence);
// The inverse: the keys that spell `value` from the first byte on, the rest 0 as the window
// pads them. A scan-code label in brackets is always one key; no keys at all are written "Off".
Reason ReadSequence(image::Sequence sequence, std::string_view value, image::ConfigImage& image);

}  // namespace talverk::describe
