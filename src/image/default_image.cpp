#include "image/default_image.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace talverk::image {

namespace {

struct FactoryByte {
    std::size_t index;
    std::uint8_t value;
};

// Every byte not listed is 0. The checksum pair is part of the constant image, not computed.
constexpr std::array<FactoryByte, 7> kFactoryBytes{{
    {1, 0x31},
    {2, 0x7F},
    {3, 0x38},
    {4, 0x01},
    {5, 0x0A},
    {126, 0x80},
    {127, 0x73},
}};

}  // namespace

void FillDefaultImage(ConfigImage& defaultImage) {
    defaultImage.fill(0x00);
    for (const auto& [index, value] : kFactoryBytes) {
        defaultImage[index] = value;
    }
}

void LoadDefaultImage(const ConfigImage& defaultImage, ConfigImage& configImage) {
    configImage = defaultImage;
}

ConfigImage FactoryImage() {
    ConfigImage image{};
    FillDefaultImage(image);
    return image;
}

}  // namespace talverk::image
