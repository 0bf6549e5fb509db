#include "keys/alt_digit_entry.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace talverk::keys {
namespace {

// Virtual-key codes of keypad digits 0 to 9 are 96 to 105.
constexpr std::uint8_t Pad(int digit) {
    return static_cast<std::uint8_t>(96 + digit);
}
constexpr std::uint8_t kLetterA = 65;

struct EntryCase {
    const char* name;
    std::vector<std::uint8_t> keys;
    std::uint8_t code;
    int countAfter;  // what stays collected for the next entry
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class AltDigitEntryCases : public testing::TestWithParam<EntryCase> {};

TEST_P(AltDigitEntryCases, GivesTheTypedCode) {
    AltDigitEntry entry;
    for (std::uint8_t key : GetParam().keys) {
        entry.collect(key);
    }
    EXPECT_EQ(entry.AltDigitsToByte(), GetParam().code);
    EXPECT_EQ(entry.count(), GetParam().countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AltDigitEntryCases,
    testing::Values(EntryCase{"TwoDigits", {Pad(6), Pad(5)}, 0x41, 0},
                    EntryCase{"LeadingZero", {Pad(0), Pad(6), Pad(5)}, 0x41, 0},
                    EntryCase{"ThreeDigits", {Pad(1), Pad(3), Pad(0)}, 0x82, 0},
                    EntryCase{"Largest", {Pad(2), Pad(5), Pad(5)}, 0xFF, 0},
                    EntryCase{"AboveAByteIsUsedUp", {Pad(2), Pad(5), Pad(6)}, 0, 0},
                    EntryCase{"ZerosOnly", {Pad(0), Pad(0), Pad(0)}, 0, 0},
                    EntryCase{"FourthDigitDiscardsAll", {Pad(1), Pad(2), Pad(3), Pad(4)}, 0, 0},
                    EntryCase{"Nothing", {}, 0, 0},
                    EntryCase{"NonDigitFirstStaysCollected", {kLetterA, Pad(6)}, 0, 2},
                    EntryCase{"GapStaysCollected", {Pad(6), kLetterA, Pad(5)}, 0, 3},
                    EntryCase{"TrailingNonDigitIsIgnored", {Pad(6), kLetterA}, 6, 0}),
    [](const auto& info) { return info.param.name; });

TEST(AltDigitEntry, ABlockedEntryClearsOnlyWithTheFourthKey) {
    AltDigitEntry entry;
    entry.collect(kLetterA);
    EXPECT_EQ(entry.AltDigitsToByte(), 0);
    entry.collect(Pad(6));
    entry.collect(Pad(5));
    EXPECT_EQ(entry.AltDigitsToByte(), 0);
    entry.collect(Pad(6));  // the fourth collected key
    EXPECT_EQ(entry.AltDigitsToByte(), 0);
    entry.collect(Pad(6));
    entry.collect(Pad(5));
    EXPECT_EQ(entry.AltDigitsToByte(), 0x41);
}

}  // namespace
}  // namespace talverk::keys
