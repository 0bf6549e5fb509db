/*
 * Checks that a stored byte is turned into text by its low seven bits, with bit 7 shown as a Shift
 * prefix, so 0x83 reads as [SHF][F5] and not as F7.
 */
#include "keys/single_key_label.hpp"

#include <gtest/gtest.h>

namespace talverk::keys {
namespace {

TEST(SingleKeyLabel, BitSevenReadsAsShift) {
    const struct {
        std::uint8_t byte;
        const char* text;
    } cases[] = {
        {0x00, ""},           {0x1C, "A"},         {0x9C, "[SHF][A]"},
        {0xDA, "[SHF][ENT]"}, {0x83, "[SHF][F5]"}, {0x03, "[F5]"},
        {0x5A, "[ENT]"},      {0x80, "[SHF]"},     {0xA7, "[SHF]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleKeyLabel(c.byte), c.text) << int(c.byte);
    }
}

}  // namespace
}  // namespace talverk::keys
