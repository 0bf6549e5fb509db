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
constexpr std::uint8_t kAlt = 18;

// An entry whose Alt went down in the box that has the keyboard.
AltDigitEntry AltDown() {
    AltDigitEntry entry;
    entry.keyPress(kAlt);
    return entry;
}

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
    AltDigitEntry entry = AltDown();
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
    AltDigitEntry entry = AltDown();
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

// The keyboard left the box with Alt down: the digits are gone, and keys under that Alt, which
// went down elsewhere, are no digits of the next entry.
TEST(AltDigitEntry, ACutEntryLeavesNothingForTheNext) {
    AltDigitEntry entry = AltDown();
    entry.collect(Pad(6));
    entry.cut();
    EXPECT_EQ(entry.count(), 0);
    entry.collect(Pad(7));
    EXPECT_EQ(entry.count(), 0);
    EXPECT_EQ(entry.AltDigitsToByte(), 0);

    entry.keyPress(kAlt);
    entry.collect(Pad(6));
    entry.collect(Pad(8));
    EXPECT_EQ(entry.AltDigitsToByte(), 0x44);
}

}  // namespace
}  // namespace talverk::keys
