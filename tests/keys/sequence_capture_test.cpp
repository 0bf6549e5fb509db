/*
 * Replays key events through SequenceCapture and compares the bytes, cursor and shown text of one
 * sequence. Each case gets a fresh image, recorder, KeySequences and capture, so no held key or
 * half-typed entry passes to the next. In scan code mode presses store codes, and releases end a
 * hold or drop a modifier that was used with no key. In ALT mode digits typed under Alt are
 * collected and become one byte when Alt goes up.
 */
#include "keys/sequence_capture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "key_events.hpp"
#include "recording_key_texts.hpp"

namespace talverk::keys {
namespace {

using fakes::AltCode;
using fakes::DoubleClick;
using fakes::Join;
using fakes::Press;
using fakes::Release;
using fakes::Tap;
using image::Sequence;
using Bytes = std::array<std::uint8_t, image::kSequenceLength>;

// Virtual-key codes.
constexpr std::uint8_t kA = 65, kB = 66, kC = 67, kD = 68, kE = 69, kF = 70, kG = 71;
// Caps Lock has a scan code that capture does not store, whereas Delete has none, and the two
// behave differently: on a loaded box Caps Lock only redisplays the sequence, but Delete empties
// it.
constexpr std::uint8_t kEnter = 13, kTab = 9, kShift = 16, kCtrl = 17, kCaps = 20, kDelete = 46;
// The label of this key belongs to scan code 0x0E, the end mark at which showing cuts a sequence,
// so a stored one would end the sequence there.
constexpr std::uint8_t kGrave = 192;
// Modifier states.
constexpr std::uint8_t kS = 1, kCt = 2, kSC = 3;

// Byte lists shorter than the sequence are filled with zeros, so {0x12, 0x1C} also demands that
// the other four bytes are zero.
struct CaptureCase {
    const char* name;
    bool altMode;
    Bytes loaded;  // the buffer as an image left it: cursor 0
    std::vector<fakes::KeyEvent> events;
    Bytes bytes;
    // Index at which the next byte goes, and 6 once the sequence is full. After A, pressing Shift
    // moves it from 1 to 2, and releasing Shift without another key takes it back to 1.
    int cursor;
    std::string text;
};

// GoogleTest finds this overload through the type of its argument and prints the name in place of
// the raw bytes of the case.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureCases : public testing::TestWithParam<CaptureCase> {};

// A chord shows how later keys can change earlier bytes. Shift and A store 0x12, 0x1C, shown as
// "[SHF]A". When B follows under the same Shift, A is marked after the fact, 0x1C becoming 0x9C,
// and B is stored as 0xB2, which gives "[SHF][A][B]". Holding a key sends further presses, which
// are not stored again, except for a Tab that is held from the start.
TEST_P(CaptureCases, StoresWhatTheReaderShouldType) {
    const CaptureCase& c = GetParam();
    image::ConfigImage image{};
    fakes::RecordingKeyTexts texts;
    KeySequences sequences{image, texts};
    SequenceCapture capture{sequences};
    // The mode has to be set before the buffer is loaded, because SetAltMode empties the
    // sequences.
    sequences.SetAltMode(c.altMode);
    sequences.buffer(Sequence::kPreamble) = {c.loaded, 0};

    fakes::Send(capture, c.events, Sequence::kPreamble);

    EXPECT_EQ(sequences.buffer(Sequence::kPreamble).bytes, c.bytes);
    EXPECT_EQ(sequences.buffer(Sequence::kPreamble).cursor, c.cursor);
    // Loading does not update the box, so any text here was shown in response to the events.
    EXPECT_EQ(texts.of(Sequence::kPreamble), c.text);
}

// Reads as "AB". With the cursor at 0, the first key in scan code mode replaces the whole sequence
// instead of adding to it: C leaves just 0x21.
const Bytes kLoaded{0x1C, 0x32, 0, 0, 0, 0};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScanCodeMode, CaptureCases,
    testing::Values(
        CaptureCase{"ModifierThenKey", false, {}, {Press(kShift, kS), Press(kA, kS)},
                    {0x12, 0x1C}, 2, "[SHF]A"},
        CaptureCase{"SecondChordKeyMarksBoth", false, {},
                    {Press(kShift, kS), Press(kA, kS), Release(kA, kS), Press(kB, kS)},
                    {0x12, 0x9C, 0xB2}, 3, "[SHF][A][B]"},
        CaptureCase{"CtrlChord", false, {}, {Press(kCtrl, kCt), Press(kC, kCt)},
                    {0x14, 0x21}, 2, "[Ctl]C"},
        CaptureCase{"HeldLetterIsStoredOnce", false, {}, {Press(kA), Press(kA), Press(kA)},
                    {0x1C}, 1, "A"},
        CaptureCase{"HeldChordKeyIsStoredOnce", false, {},
                    {Press(kShift, kS), Press(kA, kS), Press(kB, kS), Press(kB, kS)},
                    {0x12, 0x9C, 0xB2}, 3, "[SHF][A][B]"},
        CaptureCase{"LetterPressedAgainAfterRelease", false, {}, Join({Tap(kA), Tap(kA)}),
                    {0x1C, 0x1C}, 2, "AA"},
        CaptureCase{"HeldTabFillsTheSequence", false, {},
                    {Press(kTab), Press(kTab), Press(kTab), Press(kTab), Press(kTab), Press(kTab),
                     Press(kTab)},
                    {0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D}, 6, "[Tab][Tab][Tab][Tab][Tab][Tab]"},
        CaptureCase{"HeldTabAfterAHeldKeyIsARepeat", false, {},
                    {Press(kA), Press(kTab), Press(kTab)},
                    {0x1C, 0x0D}, 2, "A[Tab]"},
        CaptureCase{"LoneShiftAtTheStartLeavesTheBoxEmpty", false, kLoaded,
                    {Press(kShift, kS), Release(kShift)},
                    {}, 0, ""},
        CaptureCase{"LoneShiftInARunIsDropped", false, {},
                    Join({Tap(kA), {Press(kShift, kS), Release(kShift)}}),
                    {0x1C}, 1, "A"},
        CaptureCase{"TrailingModifierOfAChordStays", false, {},
                    {Press(kShift, kS), Press(kA, kS), Release(kA, kS), Release(kShift)},
                    {0x12, 0x1C}, 2, "[SHF]A"},
        CaptureCase{"SecondModifierStartsOver", false, {},
                    Join({Tap(kA), {Press(kShift, kS), Press(kCtrl, kSC)}}),
                    {0x14}, 1, "[Ctl]"},
        CaptureCase{"KeyUnderTwoModifiersStartsOver", false, {},
                    {Press(kShift, kS), Press(kCtrl, kSC), Press(kA, kSC)},
                    {0x1C}, 1, "A"},
        CaptureCase{"CapsLockOnlyRedisplays", false, kLoaded, {Press(kCaps)},
                    kLoaded, 0, "AB"},
        CaptureCase{"ShiftCapsLockOnlyRedisplays", false, {},
                    Join({Tap(kA), {Press(kShift, kS), Press(kCaps, kS)}}),
                    {0x1C, 0x12}, 2, "A[SHF]"},
        CaptureCase{"KeyWithoutCodeEmptiesALoadedBox", false, kLoaded, {Press(kDelete)},
                    {}, 0, ""},
        CaptureCase{"KeyWithoutCodeInARunStoresNothing", false, {}, Join({Tap(kA), Tap(kDelete)}),
                    {0x1C}, 1, "A"},
        CaptureCase{"ShiftWithKeyWithoutCodeChangesNothing", false, {},
                    Join({Tap(kA), {Press(kShift, kS), Press(kDelete, kS)}}),
                    {0x1C, 0x12}, 2, "A[SHF]"},
        CaptureCase{"FirstKeyReplacesALoadedSequence", false, kLoaded, {Press(kC)},
                    {0x21}, 1, "C"},
        CaptureCase{"FullSequenceTakesNoMore", false, {},
                    Join({Tap(kA), Tap(kB), Tap(kC), Tap(kD), Tap(kE), Tap(kF), Tap(kG)}),
                    {0x1C, 0x32, 0x21, 0x23, 0x24, 0x2B}, 6, "ABCDEF"},
        CaptureCase{"FullSequenceStillDropsATrailingLoneModifier", false, {},
                    Join({Tap(kA), Tap(kB), Tap(kC), Tap(kD), Tap(kE),
                          {Press(kShift, kS), Release(kShift)}}),
                    {0x1C, 0x32, 0x21, 0x23, 0x24}, 5, "ABCDE"},
        CaptureCase{"GraveAccentIsNeverStored", false, {}, Join({Tap(kA), Tap(kGrave)}),
                    {0x1C}, 1, "A"},
        CaptureCase{"DoubleClickStartsAfresh", false, {},
                    Join({Tap(kEnter), {DoubleClick()}, Tap(kB)}),
                    {0x32}, 1, "B"}),
    [](const auto& info) { return info.param.name; });

// Digits 1, 3, 0 make 130, stored as 0x82 and shown as U+201A. Unlike scan code mode, an entry
// overwrites just the byte at the cursor, so 67 over 0x41, 0x42 leaves 0x43, 0x42. An entry that
// gives no code writes zero there and the cursor stays. In the blocking case the A and the digits
// 6, 5 give nothing, the next 6 is the fourth key and discards them all, and only the last 6, 5
// stores 0x41.
INSTANTIATE_TEST_SUITE_P(
    AltMode, CaptureCases,
    testing::Values(
        CaptureCase{"CodeIsStoredWhenAltGoesUp", true, {}, AltCode({1, 3, 0}),
                    {0x82}, 1, "\u201A"},
        CaptureCase{"EntriesFollowEachOther", true, {}, Join({AltCode({6, 5}), AltCode({6, 6})}),
                    {0x41, 0x42}, 2, "AB"},
        CaptureCase{"CodeAboveAByteStoresNothing", true, {}, AltCode({2, 5, 6}),
                    {}, 0, ""},
        CaptureCase{"FourthDigitEmptiesTheEntry", true, {}, AltCode({1, 2, 3, 4}),
                    {}, 0, ""},
        CaptureCase{"EntryReplacesOnlyTheFirstLoadedByte", true, {0x41, 0x42}, AltCode({6, 7}),
                    {0x43, 0x42}, 1, "CB"},
        CaptureCase{"OrdinaryKeyWritesZeroAtTheCursor", true, {0x41, 0x42}, Tap(kA),
                    {0, 0x42}, 0, "B"},
        CaptureCase{"NonDigitUnderAltBlocksEntriesUntilTheFourthKey", true, {},
                    Join({{Press(18, 4), Release(kA, 4), Release(18)}, AltCode({6, 5}),
                          AltCode({6}), AltCode({6, 5})}),
                    {0x41}, 1, "A"},
        CaptureCase{"PressesStoreNothing", true, {}, {Press(kA), Press(kShift, kS)},
                    {}, 0, ""}),
    [](const auto& info) { return info.param.name; });
// clang-format on

}  // namespace
}  // namespace talverk::keys
