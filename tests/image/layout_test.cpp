/*
 * Checks where settings sit inside the configuration image. A Field names a byte and a mask within
 * it; Get, Set and IsOn work through that pair, while key sequences and block records occupy runs
 * of whole bytes. The tests write through these accessors and compare the entire image with one
 * built from literal byte positions, so both a wrong position and a stray write fail. Others read
 * known stored bytes, or check that the masks of a shared byte neither overlap nor leave a bit
 * out.
 */
#include "image/layout.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace talverk::image {
namespace {

// One read-modify-write case: the field's byte starts as before, value is set through the field,
// and the byte must end as after.
struct RmwCase {
    std::string name;
    Field field;
    std::uint8_t before;
    std::uint8_t value;
    std::uint8_t after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const RmwCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadModifyWriteTest : public testing::TestWithParam<RmwCase> {};

// Setting a field changes its own bits only, and reading gives back the value set.
TEST_P(ReadModifyWriteTest, KeepsEveryOtherBit) {
    const RmwCase& c = GetParam();
    ConfigImage image;
    // A nonzero filler in the other bytes makes a stray write or clear visible when the whole
    // image is compared.
    image.fill(0x5A);
    image[c.field.byte] = c.before;
    ConfigImage expected = image;
    expected[c.field.byte] = c.after;

    Set(image, c.field, c.value);

    EXPECT_EQ(image, expected);
    EXPECT_EQ(Get(image, c.field), c.value);
}

// Values are given as Get returns them. Slots are shifted: 3 in TrackOrderSlot(2) becomes 0x30 and
// turns 0x85 into 0xB5. kKBSpeed is not, because its mask 0x83 is split: 0x80 set on 0x7F keeps
// 0x7C and gives 0xFC. The lambda makes each name part of a test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadModifyWriteTest,
    testing::Values(RmwCase{"KBSpeedKeepsSSESCapsAndTracks", kKBSpeed, 0x7C, 0x03, 0x7F},
                    RmwCase{"KBSpeed120", kKBSpeed, 0x7F, 0x80, 0xFC},
                    RmwCase{"TransmitSSESOff", kTransmitSSES, 0xFF, 0, 0xFB},
                    RmwCase{"CapsLockOn", kCapsLock, 0x00, 1, 0x08},
                    RmwCase{"EnabledTK", kEnabledTK, 0x8F, 5, 0xDF},
                    RmwCase{"RequiredTK", kRequiredTK, 0xFF, 2, 0xFA},
                    RmwCase{"BuzzerOff", kBuzzer, 0xFF, 0, 0xF7},
                    RmwCase{"CRMode", kCRMode, 0xCF, 2, 0xEF},
                    RmwCase{"OutputCRKeepsBit7", kOutputCR, 0x80, 1, 0xC0},
                    RmwCase{"CountryKeepsAltMode", kCountryCode, 0x41, 2, 0x42},
                    RmwCase{"CountryClearsBit7", kCountryCode, 0xC1, 0, 0x40},
                    RmwCase{"AltModeOffKeepsCountry", kAltModeBit, 0x41, 0, 0x01},
                    RmwCase{"TrackOrderKeepsBits6And7", kTrackOrder, 0xC0, 0x39, 0xF9},
                    RmwCase{"ThirdTrackSlot", TrackOrderSlot(2), 0x85, 3, 0xB5},
                    RmwCase{"KBConfigKeepsTrackOrder", kKBConfig, 0x39, 1, 0xB9},
                    RmwCase{"SecondFieldSlot", FieldOrderSlot(1), 0xC3, 2, 0xCB},
                    RmwCase{"ExpDateFormatMMYY", kExpDateFormat, 0x86, 1, 0xC6},
                    RmwCase{"FieldOutputOff", kFieldOutput, 0xC6, 0, 0x46},
                    RmwCase{"RawDataOnKeepsBits1To7", kRawDataMode, 0xFE, 1, 0xFF},
                    RmwCase{"RawDataOff", kRawDataMode, 0xFF, 0, 0xFE},
                    RmwCase{"LastBlockEnd", BlockEndField(8), 0x00, 109, 109}),
    [](const testing::TestParamInfo<RmwCase>& info) { return info.param.name; });

TEST(LayoutTest, FieldsOfASharedByteTileIt) {
    // Each list has to cover its byte exactly. For byte 2 the masks are 0x83, 0x04, 0x08 and 0x70,
    // which add up to 0xFF. The last two lists repeat bytes 92 and 94 with the order fields split
    // into their slots.
    const std::initializer_list<Field> bytes[] = {
        {kKBSpeed, kTransmitSSES, kCapsLock, kEnabledTK},
        {kRequiredTK, kBuzzer, kCRMode, kOutputCR, kUnedited3},
        {kCountryCode, kAltModeBit},
        {kTrackOrder, kUnedited92, kKBConfig},
        {kFieldOrder, kExpDateFormat, kFieldOutput},
        {kRawDataMode, kUnedited97},
        {TrackOrderSlot(0), TrackOrderSlot(1), TrackOrderSlot(2), kUnedited92, kKBConfig},
        {FieldOrderSlot(0), FieldOrderSlot(1), FieldOrderSlot(2), kExpDateFormat, kFieldOutput},
    };
    for (const auto& fields : bytes) {
        const std::size_t byte = fields.begin()->byte;
        SCOPED_TRACE(byte);
        unsigned covered = 0;
        for (const Field& field : fields) {
            EXPECT_EQ(field.byte, byte);
            // The overlap test has to come before the mask is merged, or each field would collide
            // with itself.
            EXPECT_EQ(covered & field.mask, 0u) << "overlapping mask " << int{field.mask};
            covered |= field.mask;
        }
        EXPECT_EQ(covered, 0xFFu);
    }
}

struct DecodeCase {
    std::size_t byte;
    std::uint8_t stored;
    Field field;
    std::uint8_t value;
};

TEST(LayoutTest, ReadsFieldsOfStoredBytes) {
    // Two-bit slots count from the low end: 0xB9 is 10 11 10 01 in binary, so slots 0, 1 and 2
    // hold 1, 2 and 3, and the top bit is kKBConfig.
    const DecodeCase cases[] = {
        {4, 0x41, kCountryCode, 1},       {4, 0x41, kAltModeBit, 1},
        {4, 0x00, kCountryCode, 0},       {4, 0x00, kAltModeBit, 0},
        {4, 0xC1, kCountryCode, 0x81},    {2, 0x83, kKBSpeed, 0x83},
        {2, 0x7F, kEnabledTK, 7},         {92, 0x00, kTrackOrder, 0},
        {92, 0x00, kKBConfig, 0},         {92, 0x80, kTrackOrder, 0},
        {92, 0x80, kKBConfig, 1},         {92, 0xB9, TrackOrderSlot(0), 1},
        {92, 0xB9, TrackOrderSlot(1), 2}, {92, 0xB9, TrackOrderSlot(2), 3},
        {94, 0xE4, FieldOrderSlot(2), 2}, {94, 0xE4, kExpDateFormat, 1},
    };
    for (const auto& c : cases) {
        // The int conversions make the bytes print as numbers; a std::uint8_t would be streamed as
        // a character.
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " = " << int{c.stored} << ", mask "
                                        << int{c.field.mask});
        ConfigImage image{};
        image[c.byte] = c.stored;
        EXPECT_EQ(Get(image, c.field), c.value);
        // A field counts as on for any nonzero value, not just for 1.
        EXPECT_EQ(IsOn(image, c.field), c.value != 0);
    }
}

TEST(LayoutTest, SequencesSitWhereTheReaderExpectsThem) {
    ConfigImage image{};
    // Each sequence is filled with its own number, so the comparison pins both its place and its
    // position in kAllSequences.
    std::uint8_t mark = 1;
    for (const Sequence sequence : kAllSequences) {
        for (std::uint8_t& key : SequenceBytes(image, sequence)) {
            key = mark;
        }
        ++mark;
    }
    ConfigImage expected{};
    // Six sequences of six bytes fill bytes 6 to 41, marked 1 to 6; the last two, marked 7 and 8,
    // follow at 78 to 89, after the block records.
    for (std::size_t i = 0; i < 36; ++i) {
        expected[6 + i] = static_cast<std::uint8_t>(1 + i / 6);
    }
    for (std::size_t i = 0; i < 12; ++i) {
        expected[78 + i] = static_cast<std::uint8_t>(7 + i / 6);
    }
    EXPECT_EQ(image, expected);

    EXPECT_EQ(PrefixTK(1), Sequence::kPrefixTK2);
    EXPECT_EQ(SuffixTK(2), Sequence::kSuffixTK3);
}

TEST(LayoutTest, ASequenceIsOnByItsFirstKeyAlone) {
    ConfigImage image{};
    const auto prefix = SequenceBytes(image, Sequence::kPrefixTK2);
    // Later keys are set while the first is still 0, which must leave the sequence off.
    prefix[1] = 0x1C;
    prefix[5] = 0x32;
    EXPECT_FALSE(SequenceOn(image, Sequence::kPrefixTK2));
    prefix[0] = 0x12;
    EXPECT_TRUE(SequenceOn(image, Sequence::kPrefixTK2));
    EXPECT_FALSE(SequenceOn(image, Sequence::kPrefixTK1));
    EXPECT_FALSE(SequenceOn(image, Sequence::kPrefixTK3));
}

TEST(LayoutTest, BlockRecordsTileBytes42To77) {
    ConfigImage image{};
    for (std::size_t record = 0; record < kBlockRecordCount; ++record) {
        // A record is four bytes: format, start, end, spare. Record 2 has base 8 and writes 9 to
        // 12 into bytes 50 to 53, so the whole area counts up from 1 without gaps.
        const auto base = static_cast<std::uint8_t>(record * 4);
        Set(image, BlockFormatField(record), base + 1);
        Set(image, BlockStartField(record), base + 2);
        Set(image, BlockEndField(record), base + 3);
        Set(image, BlockSpareField(record), base + 4);
    }
    ConfigImage expected{};
    for (std::size_t i = 0; i < 36; ++i) {
        expected[42 + i] = static_cast<std::uint8_t>(i + 1);
    }
    EXPECT_EQ(image, expected);
}

TEST(LayoutTest, ReservedTailIsBytes98To125) {
    const ConfigImage image{};
    const auto tail = ReservedTail(image);
    // Comparing addresses shows that the tail is a view into the image itself, from its first byte
    // to its last.
    EXPECT_EQ(tail.data(), &image[98]);
    EXPECT_EQ(&tail.back(), &image[125]);
}

}  // namespace
}  // namespace talverk::image
