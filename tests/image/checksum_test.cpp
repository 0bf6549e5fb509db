/*
 * Pins down the image checksum: byte 126 holds the low eight bits of the sum of the even-numbered
 * bytes 0 to 96, and byte 127 the same for the odd-numbered bytes 1 to 97. The tests compute or
 * verify images whose sums are known, then alter single bytes inside and outside that area to see
 * which checksum byte reacts.
 */
#include "image/checksum.hpp"

#include <gtest/gtest.h>

#include <cstddef>

#include "image/default_image.hpp"
#include "image/layout.hpp"

namespace talverk::image {
namespace {

ConfigImage Pattern() {
    ConfigImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Because 7 is odd, values repeat only after 256 bytes, so a byte overwritten with its
        // neighbour's value would show.
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return image;
}

TEST(ChecksumTest, FactoryImageSumsTo80And73) {
    ConfigImage image = FactoryImage();
    // The factory image already carries its checksum; clearing it proves that the values come from
    // ComputeChecksum.
    image[126] = 0;
    image[127] = 0;
    ComputeChecksum(image);
    EXPECT_EQ(image[126], 0x80);
    EXPECT_EQ(image[127], 0x73);
}

TEST(ChecksumTest, ComputeWritesOnlyTheChecksumBytes) {
    const ConfigImage before = Pattern();
    ConfigImage image = before;
    ComputeChecksum(image);
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i != 126 && i != 127) {
            EXPECT_EQ(image[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_TRUE(VerifyChecksum(image));
}

TEST(ChecksumTest, AllZeroImageVerifies) {
    EXPECT_TRUE(VerifyChecksum(ConfigImage{}));
}

TEST(ChecksumTest, OnlyTheLowEightBitsOfEachSumCount) {
    ConfigImage image{};
    image[0] = 0xFF;
    image[2] = 0x06;  // even sum 0x105
    image[1] = 0xFF;
    image[97] = 0xFF;  // odd sum 0x1FE
    image[126] = 0x05;
    image[127] = 0xFE;
    EXPECT_TRUE(VerifyChecksum(image));
    ComputeChecksum(image);
    EXPECT_EQ(image[126], 0x05);
    EXPECT_EQ(image[127], 0xFE);
}

TEST(ChecksumTest, VerifyFailsWhenEitherByteIsWrong) {
    for (const std::size_t index : {std::size_t{126}, std::size_t{127}}) {
        SCOPED_TRACE(index);
        ConfigImage image = FactoryImage();
        image[index] ^= 0x01;
        EXPECT_FALSE(VerifyChecksum(image));
    }
}

TEST(ChecksumTest, BytesOutsideTheCoveredAreaDoNotCount) {
    for (const std::size_t index :
         {std::size_t{98}, std::size_t{111}, std::size_t{125}, kSpareIndex}) {
        SCOPED_TRACE(index);
        ConfigImage image = FactoryImage();
        // Changing an uncovered byte must neither break the stored checksum nor alter a newly
        // computed one.
        image[index] = 0xA5;
        EXPECT_TRUE(VerifyChecksum(image));
        ComputeChecksum(image);
        EXPECT_EQ(image[126], 0x80);
        EXPECT_EQ(image[127], 0x73);
    }
}

// A covered byte to change, the checksum byte that must follow it and the one that must stay.
struct CoveredByteCase {
    std::size_t index;
    std::size_t movedChecksumByte;
    std::size_t keptChecksumByte;
};

TEST(ChecksumTest, EvenBytesMoveOnlyByte126AndOddBytesOnlyByte127) {
    // The first and last covered byte of each parity, so a range that is one step too short fails.
    const CoveredByteCase cases[] = {{0, 126, 127}, {96, 126, 127}, {1, 127, 126}, {97, 127, 126}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ConfigImage image = FactoryImage();
        image[c.index] += 1;
        // The stored checksum is now out of date and has to be rejected before it is recomputed.
        EXPECT_FALSE(VerifyChecksum(image));
        ComputeChecksum(image);
        const ConfigImage factory = FactoryImage();
        EXPECT_EQ(image[c.movedChecksumByte], factory[c.movedChecksumByte] + 1);
        EXPECT_EQ(image[c.keptChecksumByte], factory[c.keptChecksumByte]);
    }
}

}  // namespace
}  // namespace talverk::image
