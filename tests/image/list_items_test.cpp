/*
 * Checks the conversions between bytes of a configuration image and item numbers in selection
 * lists. Read tests set one byte and compare the item, where nullopt means a stored value the list
 * does not offer and kNoItem means that nothing is selected. Write tests compare the whole image,
 * so a stray change to a neighbouring bit or byte fails as well.
 */
#include "image/list_items.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/layout.hpp"

namespace talverk::image {
namespace {

ConfigImage WithByte(std::size_t index, std::uint8_t value) {
    ConfigImage image{};
    image[index] = value;
    return image;
}

struct ItemCase {
    std::uint8_t stored;
    std::optional<int> item;
};

TEST(ListItemsTest, KBSpeedBit7Means120WhateverBits0And1Hold) {
    const ItemCase cases[] = {{0x00, 0}, {0x01, 1}, {0x02, 2}, {0x03, 3},
                              {0x7F, 3}, {0x80, 4}, {0x83, 4}, {0xFC, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.stored});
        EXPECT_EQ(KBSpeedItem(WithByte(2, c.stored)), c.item);
    }
}

struct WriteCase {
    std::uint8_t before;
    int item;
    std::uint8_t after;
};

// The item uses bits 0, 1 and 7, while bits 2 to 6 must survive. Writing item 4 over 0x7F keeps
// 0x7C and sets bit 7, giving 0xFC; item 1 over 0x83 must clear bit 7 again, giving 0x01.
TEST(ListItemsTest, KBSpeedWritesKeepTheOtherSettingsOfByte2) {
    const WriteCase cases[] = {
        {0x7C, 0, 0x7C}, {0x7C, 1, 0x7D}, {0x7F, 2, 0x7E},
        {0x7C, 3, 0x7F}, {0x7F, 4, 0xFC},  // "120" is bit 7 with bits 0-1 clear
        {0x83, 1, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.before} << " item " << c.item);
        ConfigImage image = WithByte(2, c.before);
        SetKBSpeedItem(image, c.item);
        EXPECT_EQ(image, WithByte(2, c.after));
    }
}

// Bits 4 to 6 hold the item plus one, with zero for no item: 0x1F holds 1 and reads as item 0.
TEST(ListItemsTest, EnabledTracksListHasNoItemForNoTrack) {
    EXPECT_EQ(EnabledTKItem(WithByte(2, 0x8F)), kNoItem);
    EXPECT_EQ(EnabledTKItem(WithByte(2, 0x1F)), 0);
    EXPECT_EQ(EnabledTKItem(WithByte(2, 0x7F)), 6);

    ConfigImage image = WithByte(2, 0x8F);
    SetEnabledTKItem(image, 6);
    EXPECT_EQ(image, WithByte(2, 0xFF));
    SetEnabledTKItem(image, kNoItem);
    EXPECT_EQ(image, WithByte(2, 0x8F));
}

// Bit 6 is left out and the rest is the item plus one, so 0x4A gives 10 and item 9, the last one.
// 0x81 keeps its bit 7 and counts as 129, far past the list.
TEST(ListItemsTest, CountryIgnoresAltModeAndRefusesValuesBeyondTheList) {
    const ItemCase cases[] = {
        {0x00, kNoItem},
        {0x41, 0},  // "US" in ALT mode
        {0x0A, 9},
        {0x4A, 9},
        {0x0B, std::nullopt},
        {0x3F, std::nullopt},
        {0x81, std::nullopt},  // bit 7 belongs to the country value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.stored});
        EXPECT_EQ(CountryItem(WithByte(4, c.stored)), c.item);
    }
}

TEST(ListItemsTest, CountryWriteKeepsAltMode) {
    ConfigImage image = WithByte(4, 0x41);
    SetCountryItem(image, 1);
    EXPECT_EQ(image, WithByte(4, 0x42));
    SetCountryItem(image, kNoItem);
    EXPECT_EQ(image, WithByte(4, 0x40));
}

TEST(ListItemsTest, BlockFormatReadsTradeShowFrom4And6) {
    const ItemCase cases[] = {{0, 0},
                              {1, 1},
                              {2, 2},
                              {3, 3},
                              {4, kTradeShowItem},
                              {5, std::nullopt},
                              {6, kTradeShowItem},
                              {7, std::nullopt},
                              {0xFF, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.stored});
        EXPECT_EQ(BlockFormatItem(WithByte(BlockFormatField(4).byte, c.stored), 4), c.item);
    }
}

TEST(ListItemsTest, BlockFormatWritesTradeShowAs6AndTouchesNoOtherByte) {
    ConfigImage image;
    // A nonzero fill makes a stray zero in another byte visible.
    image.fill(0x33);
    ConfigImage expected = image;

    SetBlockFormatItem(image, 7, kTradeShowItem);
    expected[BlockFormatField(7).byte] = 6;
    EXPECT_EQ(image, expected);

    SetBlockFormatItem(image, 7, 3);
    expected[BlockFormatField(7).byte] = 3;
    EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace talverk::image
