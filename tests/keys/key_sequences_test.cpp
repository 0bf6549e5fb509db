/*
 * Checks how KeySequences shows, clears and resets the key sequences and held keys that belong to
 * an image. Tests put bytes straight into a buffer, call a show, clear or mode method, and then
 * compare the buffer with the text that reached the recorder. Buffer and text are separate state:
 * clearing a buffer does not update its box, whereas a change of mode resets both.
 */
#include "keys/key_sequences.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keys/key_codes.hpp"
#include "recording_key_texts.hpp"

namespace talverk::keys {
namespace {

using image::Sequence;
using testing::Each;
using Bytes = std::array<std::uint8_t, image::kSequenceLength>;

class KeySequencesTest : public testing::Test {
  protected:
    void load(Sequence sequence, Bytes bytes) { sequences.buffer(sequence) = {bytes, 0}; }

    // KeySequences works on these two objects, so they must be declared before it to be
    // constructed first and destroyed last.
    image::ConfigImage image{};
    fakes::RecordingKeyTexts texts;
    KeySequences sequences{image, texts};
};

// 0x0E is the end mark. Showing 0x16, 0x1E, 0x0E, 0x26 gives "12" and also zeroes the buffer from
// the mark on, so the 0x26 behind it is lost.
TEST_F(KeySequencesTest, ShowJoinsLabelsAndCutsAtTheEndMark) {
    const struct {
        Bytes bytes;
        const char* text;
        Bytes after;
    } cases[] = {
        {{0x12, 0x9C, 0xB2, 0, 0, 0}, "[SHF][A][B]", {0x12, 0x9C, 0xB2, 0, 0, 0}},
        {{0x16, 0x1E, 0x0E, 0x26, 0, 0}, "12", {0x16, 0x1E, 0, 0, 0, 0}},
        {{0x0E, 0x1C, 0, 0, 0, 0}, "", {}},
        // Bytes without a label show nothing, yet the sequence stays switched on.
        {{0x27, 0, 0, 0, 0, 0}, "", {0x27, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        load(Sequence::kPostamble, c.bytes);
        sequences.ShowPostamble();
        EXPECT_EQ(texts.of(Sequence::kPostamble), c.text);
        EXPECT_EQ(sequences.buffer(Sequence::kPostamble).bytes, c.after);
    }
}

// In ALT mode 0x0E is an ordinary character and a zero adds no text, but the bytes after either
// are still shown.
TEST_F(KeySequencesTest, AltModeShowsCharactersAndCutsNothing) {
    sequences.SetAltMode(true);
    load(Sequence::kSuffixTK2, {0x0E, 0x41, 0, 0x42, 0xE9, 0});
    sequences.ShowSuffix(1);
    // The literal is split because A and B are hex digits and would otherwise be read as part of
    // the \x escape.
    EXPECT_EQ(texts.of(Sequence::kSuffixTK2),
              "\x0E"
              "AB\u00E9");
    EXPECT_EQ(sequences.buffer(Sequence::kSuffixTK2).bytes, (Bytes{0x0E, 0x41, 0, 0x42, 0xE9, 0}));
}

// With 0x1C in each buffer, a stray show would leave the text "A" and a stray clear a zero byte.
TEST_F(KeySequencesTest, TrackOutsideZeroToTwoDoesNothing) {
    for (Sequence sequence : image::kAllSequences) {
        load(sequence, {0x1C, 0, 0, 0, 0, 0});
    }
    for (int track : {-1, 3}) {
        sequences.ShowPrefix(track);
        sequences.ShowSuffix(track);
        sequences.ClearPrefix(track);
        sequences.ClearSuffix(track);
    }
    for (Sequence sequence : image::kAllSequences) {
        EXPECT_EQ(sequences.buffer(sequence).bytes[0], 0x1C);
        EXPECT_EQ(texts.of(sequence), "");
    }
}

TEST_F(KeySequencesTest, ClearLeavesTheTextToTheNextShow) {
    load(Sequence::kPrefixTK3, {0x1C, 0, 0, 0, 0, 0});
    sequences.ShowPrefix(2);
    sequences.buffer(Sequence::kPrefixTK3).cursor = 1;
    sequences.ClearPrefix(2);
    EXPECT_THAT(sequences.buffer(Sequence::kPrefixTK3).bytes, Each(0));
    EXPECT_EQ(sequences.buffer(Sequence::kPrefixTK3).cursor, 0);
    EXPECT_EQ(texts.of(Sequence::kPrefixTK3), "A");
}

// The mode is bit 6 of byte 4: 0x8A becomes 0xCA when on, with the other bits kept. Setting true
// twice checks that the reset happens even if the mode does not change.
TEST_F(KeySequencesTest, SetAltModeStoresTheModeAndEmptiesEveryKeyButTheSendKey) {
    image[4] = 0x8A;
    for (bool on : {true, true, false}) {
        SCOPED_TRACE(on);
        for (Sequence sequence : image::kAllSequences) {
            load(sequence, {0x1C, 0x32, 0, 0, 0, 0});
            // Fills the box first, or the check for empty text below would pass without any reset.
            sequences.show(sequence);
            sequences.buffer(sequence).cursor = 2;
        }
        sequences.holdKey(HeldKey::kCRCode, 0x5A, "[ENT]");
        sequences.holdKey(HeldKey::kSeparator, 0x4E, "-");
        // Digits are collected only after an Alt press; without it the count would stay 0.
        sequences.altDigits().keyPress(kAltKey);
        sequences.altDigits().collect(97);
        ASSERT_EQ(sequences.altDigits().count(), 1);

        sequences.SetAltMode(on);

        EXPECT_EQ(sequences.AltMode(), on);
        EXPECT_EQ(texts.altMode, on);
        EXPECT_EQ(image[4], on ? 0xCA : 0x8A);
        for (Sequence sequence : image::kAllSequences) {
            EXPECT_THAT(sequences.buffer(sequence).bytes, Each(0));
            EXPECT_EQ(sequences.buffer(sequence).cursor, 0);
            EXPECT_EQ(texts.of(sequence), "");
        }
        EXPECT_EQ(sequences.CRCodeValue(), 0);
        EXPECT_EQ(sequences.SeparatorValue(), 0);
        EXPECT_EQ(texts.of(HeldKey::kCRCode), "");
        EXPECT_EQ(texts.of(HeldKey::kSeparator), "");
        EXPECT_EQ(sequences.altDigits().count(), 0);
        EXPECT_FALSE(texts.sendKey.has_value());
    }
}

}  // namespace
}  // namespace talverk::keys
