#pragma once

#include "image/config_image.hpp"

namespace talverk::image {

// Byte 126 takes the low 8 bits of the sum of the even bytes 0 to 96, byte 127 that of the odd
// bytes 1 to 97; the reader's firmware keeps the same pair.
void ComputeChecksum(ConfigImage& image);
bool VerifyChecksum(const ConfigImage& image);

}  // namespace talverk::image
