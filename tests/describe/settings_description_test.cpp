/*
 * Checks how an image is put into words and how two images are compared. Each test starts from the
 * factory image, changes raw bytes and looks at the lines of DescribeSettings or the changes of
 * DiffSettings. The table pairs one byte pattern with one expected line; the tests after it cover
 * bits that the words alone would lose, which show as extra byte lines. The edits leave the
 * checksum bytes as they were.
 */
#include "describe/settings_description.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "support/named_rows.hpp"

namespace talverk::describe {
namespace {

using image::ConfigImage;
using testing::Contains;
using testing_support::PrintTo;

// `edit` changes a fresh factory image in place, and `expected` is one whole line, label and
// value, that the description must then hold.
struct DescribeCase {
    const char* name;
    std::function<void(ConfigImage&)> edit;
    SettingLine expected;
};

class DescribeCases : public testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeCases, ShowsTheValueAsTheWindowWould) {
    ConfigImage image = image::FactoryImage();
    GetParam().edit(image);
    EXPECT_THAT(DescribeSettings(image), Contains(GetParam().expected));
}

// Bytes after the run keep their factory values: a two-byte TK1 prefix ends because bytes 8 to 11
// are still zero. The caller must keep the run inside the image.
void Bytes(ConfigImage& image, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
        image[at++] = byte;
    }
}

// Spells bytes as the description does: 27 zeros and "AB" make the 28 bytes from 98 to 125.
std::string ZerosThen(int zeros, const std::string& last) {
    std::string text;
    for (int k = 0; k < zeros; ++k) {
        text += "00 ";
    }
    return text + last;
}

// Several rows turn on packed bits. In byte 4, 0x40 is ALT mode and the rest the country, so 0xC1
// leaves 0x81, an error. Byte 92 holds the track order two bits at a time from the low end: 0x33
// gives track 3, nothing, track 3, and the empty second place hides the third. In byte 94, 0x40
// alone shows MMYY, but 0xD8, which adds 0x80 without a first field, shows YYMM. In byte 93, 0x80
// means Shift, so 0x83 is Shift with 0x03.
INSTANTIATE_TEST_SUITE_P(
    Settings, DescribeCases,
    testing::Values(
        DescribeCase{"Factory", [](ConfigImage&) {}, {"Set Enable Tracks", "TK1 & 2 & 3"}},
        DescribeCase{
            "NoEnabledTrack", [](ConfigImage& i) { i[2] = 0x0F; }, {"Set Enable Tracks", "(none)"}},
        DescribeCase{"AltModeKeepsCountry",
                     [](ConfigImage& i) { i[4] = 0x42; },
                     {"Set Keyboard Country", "German"}},
        DescribeCase{"AltModeBit", [](ConfigImage& i) { i[4] = 0x41; }, {"ALT Mode", "On"}},
        DescribeCase{
            "NoCountry", [](ConfigImage& i) { i[4] = 0x00; }, {"Set Keyboard Country", "(none)"}},
        DescribeCase{"CountryAboveTen",
                     [](ConfigImage& i) { i[4] = 0x0B; },
                     {"Set Keyboard Country", "0x0B Data error"}},
        DescribeCase{"CountryWithBitSeven",
                     [](ConfigImage& i) { i[4] = 0xC1; },
                     {"Set Keyboard Country", "0x81 Data error"}},
        DescribeCase{"Speed120IgnoresLowBits",
                     [](ConfigImage& i) { i[2] = 0x83; },
                     {"Set Transmit Speed", "120"}},
        DescribeCase{"DefaultTrackOrder",
                     [](ConfigImage& i) { i[92] = 0x00; },
                     {"Track Output Order", "Track 1, Track 2, Track 3"}},
        DescribeCase{"SpecificConfiguration",
                     [](ConfigImage& i) { i[92] = 0x80; },
                     {"Set Keyboard Configuration", "Specific Configuration"}},
        DescribeCase{"FirstTrackOnly",
                     [](ConfigImage& i) { i[92] = 0x02; },
                     {"Track Output Order", "Track 2, (none), (none)"}},
        DescribeCase{"ThirdWithoutSecond",
                     [](ConfigImage& i) { i[92] = 0x33; },
                     {"Track Output Order", "Track 3, (none), (none)"}},
        DescribeCase{"TradeShowAsSix",
                     [](ConfigImage& i) {
                         // Blocks lie four bytes apart from byte 42, track by track, each
                         // beginning with format, start and end: TK2 Block B is the fifth, at 42 +
                         // 4 * 4 = 58.
                         Bytes(i, 58, {6, 5, 20});
                     },
                     {"TK2 Block B", "Trade Show, Start 5, End 20"}},
        DescribeCase{"TradeShowAsFour",
                     [](ConfigImage& i) {
                         Bytes(i, 42, {4, 1, 109});
                     },
                     {"TK1 Block A", "Trade Show, Start 1, End 109"}},
        DescribeCase{"BlockFormatFive",
                     [](ConfigImage& i) {
                         Bytes(i, 74, {5, 3, 9});
                     },
                     {"TK3 Block C", "0x05 Data error, Start 3, End 9"}},
        DescribeCase{
            "BlockStartZero",
            [](ConfigImage& i) {
                // Each position is judged by itself: 0 is too low for a start, and 110 is just
                // past 109, the last valid end on this track.
                Bytes(i, 46, {1, 0, 110});
            },
            {"TK1 Block B", "DMV, Start 0 (Input data error), End 110 (Input data error)"}},
        DescribeCase{"BlockOffHidesPositions",
                     [](ConfigImage& i) {
                         Bytes(i, 50, {0, 5, 6});
                     },
                     {"TK1 Block C", "Off"}},
        DescribeCase{"PrefixLabels",
                     [](ConfigImage& i) {
                         Bytes(i, 6, {0x12, 0x1C});
                     },
                     {"TK1 Prefix", "[SHF]A"}},
        DescribeCase{"ChordLabels",
                     [](ConfigImage& i) {
                         // Bit 0x80 puts a key in brackets: 0x9C is 0x80 + 0x1C, so it reads [A]
                         // where 0x1C alone reads A.
                         Bytes(i, 12, {0x12, 0x9C, 0xB2});
                     },
                     {"TK2 Prefix", "[SHF][A][B]"}},
        DescribeCase{"EndMarkCuts",
                     [](ConfigImage& i) {
                         // 0x0E ends the sequence, so the 0x26 after it is not part of the words.
                         Bytes(i, 24, {0x16, 0x1E, 0x0E, 0x26});
                     },
                     {"TK1 Suffix", "12"}},
        DescribeCase{"OffDespiteLaterBytes",
                     [](ConfigImage& i) {
                         Bytes(i, 78, {0, 0x1C});
                     },
                     {"Preamble", "Off"}},
        DescribeCase{"UnlabelledByte",
                     [](ConfigImage& i) {
                         // A byte without a label cannot stand among the keys, so its hex value
                         // goes into a note after them, though it comes first here.
                         Bytes(i, 84, {0x27, 0x1C});
                     },
                     {"Postamble", "A (no key label: 27)"}},
        DescribeCase{"AltModeCharacters",
                     [](ConfigImage& i) {
                         i[4] = 0x41;
                         // These are characters now, not scan codes: 0x0E no longer ends the
                         // sequence but shows as <14>, the zero is passed over, and 0xE9 shows as
                         // the letter with that code point.
                         Bytes(i, 18, {0x0E, 0x41, 0, 0x42, 0xE9});
                     },
                     {"TK3 Prefix",
                      "<14>A"
                      "B\u00E9"}},
        DescribeCase{"CRCodeWithShift",
                     [](ConfigImage& i) { i[93] = 0x9C; },
                     {"Change Carriage Return Code", "Change [SHF][A]"}},
        DescribeCase{"CRCodeF7ReadsAsShiftF5",
                     [](ConfigImage& i) { i[93] = 0x83; },
                     {"Change Carriage Return Code", "Change [SHF][F5]"}},
        DescribeCase{"CRCodeInAltMode",
                     [](ConfigImage& i) {
                         i[4] = 0x41;
                         i[93] = 0x0D;
                     },
                     {"Change Carriage Return Code", "Change <13>"}},
        DescribeCase{
            "SendAnyKey", [](ConfigImage& i) { i[90] = 0x27; }, {"Send Control", "Any Key"}},
        DescribeCase{
            "SendSetKey", [](ConfigImage& i) { i[90] = 0x05; }, {"Send Control", "Set Key [F1]"}},
        DescribeCase{"FieldOrder",
                     [](ConfigImage& i) { i[94] = 0x86; },
                     {"Field Output Order", "Account, Name, (none)"}},
        DescribeCase{
            "ExpDateFormat", [](ConfigImage& i) { i[94] = 0x40; }, {"Exp Date Format", "MMYY"}},
        DescribeCase{"FieldOutputWithoutFirstField",
                     [](ConfigImage& i) { i[94] = 0xD8; },
                     {"Field Output Order", "Off"}},
        DescribeCase{"FieldOutputWithoutFirstFieldShowsYYMM",
                     [](ConfigImage& i) { i[94] = 0xD8; },
                     {"Exp Date Format", "YYMM"}},
        DescribeCase{
            "Separator", [](ConfigImage& i) { i[95] = 0x49; }, {"Exp Date Separator", "Change ."}},
        DescribeCase{
            "UneditedBits", [](ConfigImage& i) { i[97] = 0xA5; }, {"Byte 97 (mask 0xFE)", "0xA4"}},
        DescribeCase{"ReservedTail",
                     [](ConfigImage& i) { i[125] = 0xAB; },
                     {"Bytes 98-125", ZerosThen(27, "AB")}}),
    [](const testing::TestParamInfo<DescribeCase>& info) { return info.param.name; });

// Every byte a setting or the checksum does not cover shows on some line, whatever it holds.
TEST(DescribeSettings, NoByteIsHidden) {
    const ConfigImage factory = image::FactoryImage();
    const auto described = DescribeSettings(factory);
    for (std::size_t byte = 0; byte < image::kChecksumEven.byte; ++byte) {
        // Single bits catch a mask that leaves a bit out; 0xFF changes the whole byte at once.
        // Only inequality is checked, since which line changes depends on the byte.
        for (std::uint8_t flip : {0x01, 0x02, 0x10, 0x40, 0x80, 0xFF}) {
            SCOPED_TRACE("byte " + std::to_string(byte) + " ^ " + std::to_string(flip));
            ConfigImage changed = factory;
            changed[byte] ^= flip;
            EXPECT_NE(DescribeSettings(changed), described);
        }
    }
}

TEST(DescribeSettings, ShowsTheBitsTheWordsLeaveOpen) {
    ConfigImage image = image::FactoryImage();
    image[10] = 0x1C;  // after the end of a switched-off TK1 prefix
    image[92] = 0x38;  // a blank first track: shown as the default order
    image[2] |= 0x80;  // 120 with the low speed bits set
    // The words come out as AA, which alone would mean 0x1C in bytes 24 and 25 and zeros after
    // them. Byte lines are expected where the image differs: 25, 26, 27 and 29. Byte 28 is zero as
    // the words imply, so none is expected for it.
    Bytes(image, 24, {0x1C, 0x00, 0x1C, 0x0E, 0x00, 0x27});  // a hole and a key past the end
    const auto lines = DescribeSettings(image);
    // The mask tells which bits the value was taken from. The speed line shows 0x83, not 0x80,
    // since the factory image already has both low bits set.
    for (const SettingLine& expected : {
             SettingLine{"TK1 Prefix", "Off"},
             SettingLine{"TK1 Prefix (byte 10)", "0x1C"},
             SettingLine{"Track Output Order", "Track 1, Track 2, Track 3"},
             SettingLine{"Track Output Order (byte 92, mask 0x3F)", "0x38"},
             SettingLine{"Set Transmit Speed", "120"},
             SettingLine{"Set Transmit Speed (byte 2, mask 0x83)", "0x83"},
             SettingLine{"TK1 Suffix", "AA"},
             SettingLine{"TK1 Suffix (byte 25)", "0x00"},
             SettingLine{"TK1 Suffix (byte 26)", "0x1C"},
             SettingLine{"TK1 Suffix (byte 27)", "0x0E"},
             SettingLine{"TK1 Suffix (byte 29)", "0x27"},
         }) {
        EXPECT_THAT(lines, Contains(expected));
    }
    EXPECT_EQ(std::ranges::find(lines, SettingLine{"TK1 Prefix", "Off"}) + 1,
              std::ranges::find(lines, SettingLine{"TK1 Prefix (byte 10)", "0x1C"}))
        << "right after its setting";
}

TEST(DiffSettings, ListsOnlyTheSettingsThatDiffer) {
    const ConfigImage before = image::FactoryImage();
    ConfigImage after = before;
    after[3] &= ~0x08;  // buzzer off
    after[1] = 0x32;
    const auto changes = DiffSettings(before, after);
    // Both images carry the same checksum bytes, so no Checksum entry adds to the count. Settings
    // come before unedited bytes.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].label, "Buzzer");
    EXPECT_EQ(changes[0].before, "On");
    EXPECT_EQ(changes[0].after, "Off");
    EXPECT_EQ(changes[1].label, "Byte 1");
    EXPECT_TRUE(DiffSettings(before, before).empty());
}

TEST(DiffSettings, ListsBitsTheWordsLeaveOpen) {
    const ConfigImage before = image::FactoryImage();
    ConfigImage after = before;
    after[10] = 0x1C;
    // Both prefixes read Off, so only byte 10 can tell them apart; its old value is given too,
    // though it was zero.
    const auto changes = DiffSettings(before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].label, "TK1 Prefix (byte 10)");
    EXPECT_EQ(changes[0].before, "0x00");
    EXPECT_EQ(changes[0].after, "0x1C");
}

// The same words mean other keys in the other key-entry mode: the bytes show what changed.
TEST(DiffSettings, ListsBytesThatDifferUnderTheSameWords) {
    ConfigImage before = image::FactoryImage();
    Bytes(before, 6, {0x12, 0x1C});  // [SHF]A as scan codes
    ConfigImage after = before;
    after[4] |= 0x40;
    // These six characters spell the words that two scan codes gave before, so the prefix line is
    // equal on both sides. All six bytes are then listed, even those that were zero.
    Bytes(after, 6, {'[', 'S', 'H', 'F', ']', 'A'});
    const auto changes = DiffSettings(before, after);
    std::vector<std::string> lines;
    for (const SettingChange& change : changes) {
        lines.push_back(change.label + ": " + change.before + " -> " + change.after);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ALT Mode: Off -> On",
                         "TK1 Prefix (byte 6): 0x12 -> 0x5B",
                         "TK1 Prefix (byte 7): 0x1C -> 0x53",
                         "TK1 Prefix (byte 8): 0x00 -> 0x48",
                         "TK1 Prefix (byte 9): 0x00 -> 0x46",
                         "TK1 Prefix (byte 10): 0x00 -> 0x5D",
                         "TK1 Prefix (byte 11): 0x00 -> 0x41",
                     }));
}

}  // namespace
}  // namespace talverk::describe
