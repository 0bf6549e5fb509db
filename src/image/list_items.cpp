#include "image/list_items.hpp"

#include <cstdint>

#include "image/layout.hpp"

namespace talverk::image {

namespace {

// "120" lives in bit 7 alone; the slower speeds count up in bits 0-1.
constexpr std::uint8_t kKBSpeed120Bits = 0x80;
// The reader knows "Trade Show" as 6; older images hold 4, the item number.
constexpr std::uint8_t kTradeShowFormat = 6;

}  // namespace

int KBSpeedItem(const ConfigImage& image) {
    const std::uint8_t bits = Get(image, kKBSpeed);
    return (bits & kKBSpeed120Bits) != 0 ? kKBSpeed120Item : bits;
}

void SetKBSpeedItem(ConfigImage& image, int item) {
    Set(image, kKBSpeed,
        item == kKBSpeed120Item ? kKBSpeed120Bits : static_cast<std::uint8_t>(item));
}

int EnabledTKItem(const ConfigImage& image) {
    return Get(image, kEnabledTK) - 1;
}

void SetEnabledTKItem(ConfigImage& image, int item) {
    Set(image, kEnabledTK, static_cast<std::uint8_t>(item + 1));
}

std::optional<int> CountryItem(const ConfigImage& image) {
    const int item = Get(image, kCountryCode) - 1;
    if (item >= kCountryItemCount) {
        return std::nullopt;
    }
    return item;
}

void SetCountryItem(ConfigImage& image, int item) {
    Set(image, kCountryCode, static_cast<std::uint8_t>(item + 1));
}

std::optional<int> BlockFormatItem(const ConfigImage& image, std::size_t record) {
    const std::uint8_t format = Get(image, BlockFormatField(record));
    if (format == kTradeShowFormat) {
        return kTradeShowItem;
    }
    if (format >= kBlockFormatItemCount) {
        return std::nullopt;
    }
    return format;
}

void SetBlockFormatItem(ConfigImage& image, std::size_t record, int item) {
    Set(image, BlockFormatField(record),
        item == kTradeShowItem ? kTradeShowFormat : static_cast<std::uint8_t>(item));
}

}  // namespace talverk::image
