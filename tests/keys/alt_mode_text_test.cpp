/*
 * Checks that a byte becomes its Windows-1252 character in UTF-8: 0x80 gives U+20AC, 0x81, which
 * that code page leaves unassigned, gives U+0081, and zero gives empty text.
 */
#include "keys/alt_mode_text.hpp"

#include <gtest/gtest.h>

namespace talverk::keys {
namespace {

TEST(AltModeCharacter, ReadsWindows1252AsUtf8) {
    EXPECT_EQ(AltModeCharacter(0x00), "");
    EXPECT_EQ(AltModeCharacter(0x41), "A");
    EXPECT_EQ(AltModeCharacter(0x0D), "\r");
    EXPECT_EQ(AltModeCharacter(0x80), "\u20AC");
    EXPECT_EQ(AltModeCharacter(0x81), "\u0081");
    EXPECT_EQ(AltModeCharacter(0x9F), "\u0178");
    EXPECT_EQ(AltModeCharacter(0xA0), "\u00A0");
    EXPECT_EQ(AltModeCharacter(0xE9), "\u00E9");
    EXPECT_EQ(AltModeCharacter(0xFF), "\u00FF");
}

}  // namespace
}  // namespace talverk::keys
