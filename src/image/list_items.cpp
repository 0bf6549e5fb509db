/*
 * Translates between bytes of the image and positions in the window's lists and option groups. The
 * getters turn a stored value into what the window would show, which can differ from the raw bits,
 * and the setters write the value that stands for a position. Nothing is cached: each call works
 * on the image it is given.
 */
#include "image/list_items.hpp"

namespace talverk::image {

namespace {

// "120" lives in bit 7 alone; the slower speeds count up in bits 0-1.
constexpr std::uint8_t kKBSpeed120Bits = 0x80;
// The reader knows "Trade Show" as 6; older images hold 4, the item number.
constexpr std::uint8_t kTradeShowFormat = 6;

}  // namespace

int KBSpeedItem(const ConfigImage& image) {
    const std::uint8_t bits = Get(image, kKBSpeed);
    // Bit 7 wins over the low bits, so 0x80 and 0x81 both give item 4, while 0x02 gives item 2.
    return (bits & kKBSpeed120Bits) != 0 ? kKBSpeed120Item : bits;
}

void SetKBSpeedItem(ConfigImage& image, int item) {
    Set(image, kKBSpeed,
        item == kKBSpeed120Item ? kKBSpeed120Bits : static_cast<std::uint8_t>(item));
}

int EnabledTKItem(const ConfigImage& image) {
    // Stored 0 becomes -1, which is kNoItem; stored 7 becomes item 6.
    return Get(image, kEnabledTK) - 1;
}

void SetEnabledTKItem(ConfigImage& image, int item) {
    Set(image, kEnabledTK, static_cast<std::uint8_t>(item + 1));
}

std::optional<int> CountryItem(const ConfigImage& image) {
    // Values 1 to 10 become items 0 to 9 and 0 becomes kNoItem. The mask skips bit 6, which
    // belongs to kAltModeBit, so that bit never affects the country.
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
    // Formats 0 to 4 are their own item numbers, so 4 and 6 both show "Trade Show", while 5 and
    // anything above 6 give nullopt.
    if (format >= kBlockFormatItemCount) {
        return std::nullopt;
    }
    return format;
}

void SetBlockFormatItem(ConfigImage& image, std::size_t record, int item) {
    Set(image, BlockFormatField(record),
        item == kTradeShowItem ? kTradeShowFormat : static_cast<std::uint8_t>(item));
}

std::array<int, kOrderSlotCount> TrackOrderItems(const ConfigImage& image) {
    const int first = Get(image, TrackOrderSlot(0));
    const int second = Get(image, TrackOrderSlot(1));
    const int third = Get(image, TrackOrderSlot(2));
    if (first == 0 && second == 0 && third == 0) {
        return {1, 2, 3};
    }
    // Slots 0, 3, 2 give 1, 3, 2, and slots 0, 0, 3 give 1, 2, 3.
    if (first == 0) {
        return {1, second == 0 ? 2 : second, third};
    }
    // Slots 2, 0, 3 give 2, 0, 0, since a third track cannot follow an empty second.
    return {first, second, second == 0 ? 0 : third};
}

bool FieldOutputOn(const ConfigImage& image) {
    return IsOn(image, kFieldOutput) && Get(image, FieldOrderSlot(0)) != 0;
}

int ExpDateFormatOption(const ConfigImage& image) {
    // True only when the output bit is set but the first field slot is empty. With the output bit
    // clear, the format bit is still read as stored.
    if (IsOn(image, kFieldOutput) && !FieldOutputOn(image)) {
        return 0;  // switched off, which clears the whole byte
    }
    return Get(image, kExpDateFormat);
}

int HeldKeyOption(std::uint8_t key) {
    return key == 0 ? kNoKeyOption : kChangeKeyOption;
}

int SendControlOption(const ConfigImage& image) {
    switch (Get(image, kOutKey)) {
        case kOutKeyDisable:
            return kDisableSendOption;
        case kOutKeyAnyKey:
            return kAnyKeyOption;
        default:
            return kSetKeyOption;
    }
}

}  // namespace talverk::image
