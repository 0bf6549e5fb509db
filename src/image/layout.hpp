#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/config_image.hpp"

namespace talverk::image {

// The bits `mask` of image byte `byte`. Values are read and written shifted down to the mask's
// lowest bit, so a mask with a gap (KBSpeed, CountryCode) reads its bits as they stand.
struct Field {
    std::size_t byte;
    std::uint8_t mask;
};

constexpr std::uint8_t Get(const ConfigImage& image, Field field) {
    return static_cast<std::uint8_t>((image[field.byte] & field.mask) >>
                                     std::countr_zero(field.mask));
}

// Read-modify-write: every bit outside the field keeps its value; value bits beyond the field drop.
constexpr void Set(ConfigImage& image, Field field, std::uint8_t value) {
    const auto bits = static_cast<std::uint8_t>(value << std::countr_zero(field.mask)) & field.mask;
    image[field.byte] = static_cast<std::uint8_t>((image[field.byte] & ~field.mask) | bits);
}

constexpr bool IsOn(const ConfigImage& image, Field field) {
    return (image[field.byte] & field.mask) != 0;
}

// Bytes 0 to 5.
inline constexpr Field kReserved0{0, 0xFF};
inline constexpr Field kReserved1{1, 0xFF};
inline constexpr Field kKBSpeed{2, 0x83};
inline constexpr Field kTransmitSSES{2, 0x04};
inline constexpr Field kCapsLock{2, 0x08};
inline constexpr Field kEnabledTK{2, 0x70};
inline constexpr Field kRequiredTK{3, 0x07};
inline constexpr Field kBuzzer{3, 0x08};
inline constexpr Field kCRMode{3, 0x30};
inline constexpr Field kOutputCR{3, 0x40};
inline constexpr Field kUnedited3{3, 0x80};
inline constexpr Field kCountryCode{4, 0xBF};
inline constexpr Field kAltModeBit{4, 0x40};
inline constexpr Field kReserved5{5, 0xFF};

// Bytes 90 to 97.
inline constexpr Field kOutKey{90, 0xFF};
inline constexpr Field kReserved91{91, 0xFF};
inline constexpr Field kTrackOrder{92, 0x3F};
inline constexpr Field kUnedited92{92, 0x40};
inline constexpr Field kKBConfig{92, 0x80};
inline constexpr Field kCRCode{93, 0xFF};
inline constexpr Field kFieldOrder{94, 0x3F};
inline constexpr Field kExpDateFormat{94, 0x40};
inline constexpr Field kFieldOutput{94, 0x80};
inline constexpr Field kExpDateSeparator{95, 0xFF};
inline constexpr Field kReserved96{96, 0xFF};
inline constexpr Field kRawDataMode{97, 0x01};
inline constexpr Field kUnedited97{97, 0xFE};

// Bytes 98 to 125 belong to no setting and lie outside the checksum.
inline constexpr std::size_t kReservedTailBegin = 98;
inline constexpr std::size_t kReservedTailLength = 28;

// The checksum covers bytes 0 to 97 and sits in the image's last word.
inline constexpr std::size_t kChecksumCoveredLength = 98;
inline constexpr Field kChecksumEven{126, 0xFF};
inline constexpr Field kChecksumOdd{127, 0xFF};

// Element 128 of the working copy.
inline constexpr std::size_t kSpareIndex = kImageSize;

// OutKey values with a meaning of their own; any other value is the scan code of the send key.
inline constexpr std::uint8_t kOutKeyDisable = 0x00;
inline constexpr std::uint8_t kOutKeyAnyKey = 0x27;

// The TrackOrder byte that spells out the default order Track 1, Track 2, Track 3; the reader
// takes all slots 0 to mean the same.
inline constexpr std::uint8_t kExplicitDefaultTrackOrder = 0x39;

// TrackOrder and FieldOrder hold three 2-bit slots, first in the lowest bits. A slot holds 0 for
// none, else the track (1 to 3) or the field (1 "Name", 2 "Account", 3 "Expire Date").
inline constexpr std::size_t kOrderSlotCount = 3;
constexpr Field TrackOrderSlot(std::size_t slot) {
    return {kTrackOrder.byte, static_cast<std::uint8_t>(0x03 << (2 * slot))};
}
constexpr Field FieldOrderSlot(std::size_t slot) {
    return {kFieldOrder.byte, static_cast<std::uint8_t>(0x03 << (2 * slot))};
}

// Nine block records of four bytes from byte 42: TK1 blocks A to C, then TK2, then TK3.
inline constexpr std::size_t kBlockRecordBase = 42;
inline constexpr std::size_t kBlockRecordSize = 4;
inline constexpr std::size_t kBlockRecordCount = 9;
constexpr Field BlockFormatField(std::size_t record) {
    return {kBlockRecordBase + kBlockRecordSize * record + 0, 0xFF};
}
constexpr Field BlockStartField(std::size_t record) {
    return {kBlockRecordBase + kBlockRecordSize * record + 1, 0xFF};
}
constexpr Field BlockEndField(std::size_t record) {
    return {kBlockRecordBase + kBlockRecordSize * record + 2, 0xFF};
}
constexpr Field BlockSpareField(std::size_t record) {
    return {kBlockRecordBase + kBlockRecordSize * record + 3, 0xFF};
}
// Block start and end are character positions within the track.
inline constexpr std::uint8_t kBlockPositionMin = 1;
inline constexpr std::uint8_t kBlockPositionMax = 109;

// The eight key sequences in image order, which is also the order they are shown and stored in.
enum class Sequence : std::uint8_t {
    kPrefixTK1,
    kPrefixTK2,
    kPrefixTK3,
    kSuffixTK1,
    kSuffixTK2,
    kSuffixTK3,
    kPreamble,
    kPostamble,
};
inline constexpr std::size_t kSequenceCount = 8;
inline constexpr std::size_t kSequenceLength = 6;
inline constexpr std::array<Sequence, kSequenceCount> kAllSequences{
    Sequence::kPrefixTK1, Sequence::kPrefixTK2, Sequence::kPrefixTK3, Sequence::kSuffixTK1,
    Sequence::kSuffixTK2, Sequence::kSuffixTK3, Sequence::kPreamble,  Sequence::kPostamble,
};

// Track index 0 to 2 stands for track 1 to 3.
constexpr Sequence PrefixTK(std::size_t track) {
    return static_cast<Sequence>(static_cast<std::size_t>(Sequence::kPrefixTK1) + track);
}
constexpr Sequence SuffixTK(std::size_t track) {
    return static_cast<Sequence>(static_cast<std::size_t>(Sequence::kSuffixTK1) + track);
}

constexpr std::size_t SequenceBase(Sequence sequence) {
    constexpr std::array<std::size_t, kSequenceCount> kBase{6, 12, 18, 24, 30, 36, 78, 84};
    return kBase[static_cast<std::size_t>(sequence)];
}

constexpr std::span<std::uint8_t, kSequenceLength> SequenceBytes(ConfigImage& image,
                                                                 Sequence sequence) {
    return std::span(image).subspan(SequenceBase(sequence)).first<kSequenceLength>();
}
constexpr std::span<const std::uint8_t, kSequenceLength> SequenceBytes(const ConfigImage& image,
                                                                       Sequence sequence) {
    return std::span(image).subspan(SequenceBase(sequence)).first<kSequenceLength>();
}

// There is no enable bit: a sequence is on exactly when its first key is set.
constexpr bool SequenceOn(const ConfigImage& image, Sequence sequence) {
    return image[SequenceBase(sequence)] != 0;
}

constexpr std::span<const std::uint8_t, kReservedTailLength> ReservedTail(
    const ConfigImage& image) {
    return std::span(image).subspan(kReservedTailBegin).first<kReservedTailLength>();
}

}  // namespace talverk::image
