/*
 * Sums the even and odd bytes of the covered range separately, then stores or compares the two
 * results. Both public functions use the same summing helper, so they agree on the range.
 */
#include "image/checksum.hpp"

#include <cstddef>
#include <cstdint>

#include "image/layout.hpp"

namespace talverk::image {

namespace {

struct Sums {
    std::uint8_t even;
    std::uint8_t odd;
};

Sums SumCoveredBytes(const ConfigImage& image) {
    // Wide enough for 49 times 255; only the low 8 bits are kept.
    unsigned even = 0;
    unsigned odd = 0;
    // Taking bytes in pairs needs an even covered length; with 98 the last pair is 96 and 97.
    for (std::size_t i = 0; i < kChecksumCoveredLength; i += 2) {
        even += image[i];
        odd += image[i + 1];
    }
    return {static_cast<std::uint8_t>(even), static_cast<std::uint8_t>(odd)};
}

}  // namespace

// Has to run after the last change to a covered byte. The pair itself lies outside the sums, so
// running it twice gives the same result.
void ComputeChecksum(ConfigImage& image) {
    const Sums sums = SumCoveredBytes(image);
    Set(image, kChecksumEven, sums.even);
    Set(image, kChecksumOdd, sums.odd);
}

bool VerifyChecksum(const ConfigImage& image) {
    const Sums sums = SumCoveredBytes(image);
    return Get(image, kChecksumEven) == sums.even && Get(image, kChecksumOdd) == sums.odd;
}

}  // namespace talverk::image
