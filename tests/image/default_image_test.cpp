/*
 * Checks the factory image byte by byte, and that filling and loading it write the whole array.
 * Both targets start with a filler value, so an element left unwritten shows up in the comparison.
 */
#include "image/default_image.hpp"

#include <gtest/gtest.h>

#include "image/checksum.hpp"

namespace talverk::image {
namespace {

ConfigImage ExpectedFactoryBytes() {
    ConfigImage expected{};
    expected[1] = 0x31;
    expected[2] = 0x7F;
    expected[3] = 0x38;
    expected[4] = 0x01;
    expected[5] = 0x0A;
    // These agree with the bytes above: 0x7F + 0x01 = 0x80 for the even positions, 0x31 + 0x38 +
    // 0x0A = 0x73 for the odd ones.
    expected[126] = 0x80;
    expected[127] = 0x73;
    return expected;
}

TEST(DefaultImageTest, FillWritesEveryElement) {
    ConfigImage defaultImage;
    defaultImage.fill(0xEE);
    FillDefaultImage(defaultImage);
    EXPECT_EQ(defaultImage, ExpectedFactoryBytes());
    EXPECT_EQ(FactoryImage(), ExpectedFactoryBytes());
}

TEST(DefaultImageTest, FactoryImageVerifiesWithoutRecomputing) {
    EXPECT_TRUE(VerifyChecksum(FactoryImage()));
}

TEST(DefaultImageTest, LoadCopiesAllElementsIncludingTheSpare) {
    ConfigImage defaultImage;
    FillDefaultImage(defaultImage);
    ConfigImage configImage;
    configImage.fill(0xEE);
    LoadDefaultImage(defaultImage, configImage);
    EXPECT_EQ(configImage, ExpectedFactoryBytes());
}

}  // namespace
}  // namespace talverk::image
