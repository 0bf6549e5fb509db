/*
 * Checks that the text of an image reads back as the same settings. Text writes the lines of
 * DescribeSettings, ReadSettingsText turns them into an image again, and ExpectReadsBack compares
 * the two, for random images and for kept files. Other tests edit the factory text by hand: a good
 * edit must change its own setting and the checksum and nothing else, and a bad one must give the
 * exact line and reason.
 */
#include "describe/settings_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "describe/settings_description.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "image/settings_file.hpp"
#include "kept_settings_files.hpp"

namespace talverk::describe {
namespace {

using image::ConfigImage;

// Every line ends with a newline, the last one too; Edited and the splitting loop further down
// rely on it.
std::string Text(const ConfigImage& image) {
    std::string text;
    for (const SettingLine& line : DescribeSettings(image)) {
        text += line.label + ": " + line.value + "\n";
    }
    return text;
}

// The image as a sound file holds it: the same settings with their checksum.
ConfigImage Sound(ConfigImage image) {
    image::ComputeChecksum(image);
    return image;
}

// The reader makes a fresh checksum, so the result is held against Sound(image) and not the image
// itself. A failed ASSERT leaves only this function, so a caller that loops must look for failures
// itself.
void ExpectReadsBack(const ConfigImage& image) {
    const SettingsFromText read = ReadSettingsText(Text(image));
    ASSERT_FALSE(read.error) << read.error->line << ": " << read.error->reason << "\n"
                             << Text(image);
    EXPECT_EQ(read.image, Sound(image)) << Text(image);
}

// Two thousand random images, in blocks that the cores share. Every block draws the same sequence
// from its start, so the images are the same however the rounds are split.
constexpr int kRounds = 2000;
// Must divide kRounds evenly, or the last block would run past it: 2000 / 250 makes eight blocks,
// starting at 0, 250 and so on up to 1750.
constexpr int kRoundsPerBlock = 250;

class ReadSettingsTextOfEveryImage : public testing::TestWithParam<int> {};

TEST_P(ReadSettingsTextOfEveryImage, ReadsBack) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> byte(0, 0xFF);
    // Mostly small values, so that lists and keys show their items rather than data errors.
    std::uniform_int_distribution<int> small(0, 0x0F);
    const int first = GetParam();
    // Starts at 0 and not at `first`, because the bytes of a round depend on all the draws before
    // it: the block at 250 draws 250 images that it drops, then checks rounds 250 to 499.
    for (int round = 0; round < first + kRoundsPerBlock; ++round) {
        ConfigImage image{};
        for (std::size_t at = 0; at < image::kImageSize; ++at) {
            image[at] = static_cast<std::uint8_t>(round % 2 == 0 ? byte(random) : small(random));
        }
        // Must come after the draws; skipping before them would leave the generator behind and
        // give this block other images.
        if (round < first) {
            continue;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectReadsBack(image);
        // Ends the block at the first image that fails, so that one fault does not fill the log
        // with hundreds of texts.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, ReadSettingsTextOfEveryImage,
                         testing::Range(0, kRounds, kRoundsPerBlock),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Rounds" + std::to_string(info.param) + "To" +
                                    std::to_string(info.param + kRoundsPerBlock - 1);
                         });

class KeptFileText : public testing::TestWithParam<ShownFile> {};

TEST_P(KeptFileText, ReadsBack) {
    const image::SettingsFileRead read = image::ReadSettingsFile(GetParam().path);
    ASSERT_EQ(read.outcome, image::ReadOutcome::kOk);
    ConfigImage kept{};
    // A wrong checksum in the file does not matter here, as ExpectReadsBack compares with a fresh
    // one.
    image::ApplySettingsFile(read, kept);
    ExpectReadsBack(kept);
}

INSTANTIATE_TEST_SUITE_P(KeptFiles, KeptFileText, testing::ValuesIn(ShownFiles()),
                         [](const testing::TestParamInfo<ShownFile>& info) {
                             return info.param.name;
                         });

// The text with `line` of it replaced by `by`.
std::string Edited(const std::string& line, const std::string& by) {
    std::string text = Text(image::FactoryImage());
    // The newline makes the match reach the end of the line, so a longer value that begins the
    // same is not taken. It stays in the text, which lets `by` add lines with newlines of its own
    // or, when empty, leave a blank line.
    const std::size_t at = text.find(line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? text : text.replace(at, line.size(), by);
}

// `label` and `after` are what DiffSettings must report. `after` can differ from what was typed:
// 0x7e comes back as 0x7E.
struct HandEdit {
    const char* name;
    std::string line;
    std::string by;
    std::string label;
    std::string after;
};

class HandEdits : public testing::TestWithParam<HandEdit> {};

TEST_P(HandEdits, ChangeExactlyThatSetting) {
    const HandEdit& edit = GetParam();
    const SettingsFromText read = ReadSettingsText(Edited(edit.line, edit.by));
    ASSERT_FALSE(read.error) << read.error->reason;
    EXPECT_TRUE(image::VerifyChecksum(read.image));
    const auto changes = DiffSettings(image::FactoryImage(), read.image);
    // One edit gives two entries: the setting itself, then the checksum that the reader works out
    // anew. A third would mean that the edit had spilled into another setting.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].label, edit.label);
    EXPECT_EQ(changes[0].after, edit.after);
    EXPECT_EQ(changes[1].label, "Checksum");
}

// Values marked as errors still read back, such as 0x0B for the country or a block that starts at
// 0. In the last row the byte line stands far from its setting, after `Byte 0`, and still counts.
INSTANTIATE_TEST_SUITE_P(
    Settings, HandEdits,
    testing::Values(HandEdit{"Speed", "Set Transmit Speed: 80", "Set Transmit Speed: 120",
                             "Set Transmit Speed", "120"},
                    HandEdit{"PrefixAsLabels", "TK1 Prefix: Off", "TK1 Prefix: [SHF]A[F1]",
                             "TK1 Prefix", "[SHF]A[F1]"},
                    HandEdit{"UnlabelledKey", "Postamble: Off", "Postamble: A (no key label: 27)",
                             "Postamble", "A (no key label: 27)"},
                    HandEdit{"Country", "Set Keyboard Country: US", "Set Keyboard Country: Danish",
                             "Set Keyboard Country", "Danish"},
                    HandEdit{"CountryDataError", "Set Keyboard Country: US",
                             "Set Keyboard Country: 0x0B Data error", "Set Keyboard Country",
                             "0x0B Data error"},
                    HandEdit{"HeldKey", "Exp Date Separator: Disable",
                             "Exp Date Separator: Change .", "Exp Date Separator", "Change ."},
                    HandEdit{"Block", "TK2 Block B: Off",
                             "TK2 Block B: Trade Show, Start 5, End 20", "TK2 Block B",
                             "Trade Show, Start 5, End 20"},
                    HandEdit{"BlockOutOfRange", "TK1 Block A: Off",
                             "TK1 Block A: 0x05 Data error, Start 0 (Input data error), End 9",
                             "TK1 Block A", "0x05 Data error, Start 0 (Input data error), End 9"},
                    HandEdit{"TrackOrder", "Track Output Order: Track 1, Track 2, Track 3",
                             "Track Output Order: Track 3, Track 1, Track 2", "Track Output Order",
                             "Track 3, Track 1, Track 2"},
                    HandEdit{"FieldOrder", "Field Output Order: Off",
                             "Field Output Order: Account, Name, (none)", "Field Output Order",
                             "Account, Name, (none)"},
                    HandEdit{"UneditedByte", "Byte 96: 0x00", "Byte 96: 0x7e", "Byte 96", "0x7E"},
                    HandEdit{"OpenBits", "Byte 0: 0x00", "Byte 0: 0x00\nTK1 Prefix (byte 10): 0x1C",
                             "TK1 Prefix (byte 10)", "0x1C"}),
    [](const testing::TestParamInfo<HandEdit>& info) { return info.param.name; });

TEST(ReadSettingsText, TakesLinesInAnyOrderAndSkipsChecksumAndItsError) {
    ConfigImage image = image::FactoryImage();
    image[10] = 0x1C;
    // Sets the low speed bits under 120. Like byte 10, this adds a byte line to the text, and
    // reversing puts such lines ahead of their settings.
    image[2] = 0xFF;
    std::vector<std::string> lines;
    std::string text = Text(image);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::ranges::reverse(lines);
    // The notice, the CRLF line ends and the blank lines must all be passed over. The checksum in
    // the text is stale after the edits above, and the result must still have a fresh one.
    std::string reversed = "Data checksum error\r\n";
    for (const std::string& line : lines) {
        reversed += line + "\r\n\n";
    }
    const SettingsFromText read = ReadSettingsText(reversed);
    ASSERT_FALSE(read.error) << read.error->reason;
    EXPECT_EQ(read.image, Sound(image));
}

// A key label names its key, even where the same characters could spell other keys one by one.
TEST(ReadSettingsText, KeyLabelsNameTheirKeys) {
    struct Case {
        std::string words;
        std::vector<std::uint8_t> keys;
    };
    // A label in brackets can be a whole byte or a key with bit 0x80: [F7] is 0x83 itself, while
    // [A] is 0x80 + 0x1C. A bracket that opens no label is a key of its own, so [[F1] is 0x54 and
    // then 0x05.
    for (const Case& each : std::vector<Case>{
             {"[SHF]A[F1]", {0x12, 0x1C, 0x05}},
             {"[ENT][ESC][BS]", {0x5A, 0x76, 0x66}},
             {"[F11][F7]", {0x78, 0x83}},
             {"[A][1][;]", {0x9C, 0x96, 0xCC}},
             {"[Cap]", {0x58}},
             {"[", {0x54}},
             {"[]", {0x54, 0x5B}},
             {"[[F1]", {0x54, 0x05}},
         }) {
        SCOPED_TRACE(each.words);
        const SettingsFromText read =
            ReadSettingsText(Edited("TK1 Prefix: Off", "TK1 Prefix: " + each.words));
        ASSERT_FALSE(read.error) << read.error->reason;
        // The places after the last key must be zero, up to the full six bytes from 6 to 11.
        std::vector<std::uint8_t> keys(image::kSequenceLength, 0);
        std::ranges::copy(each.keys, keys.begin());
        EXPECT_EQ(std::vector<std::uint8_t>(read.image.begin() + 6, read.image.begin() + 12), keys);
    }
}

// Keys whose words alone read as other keys, or as none, come back through their byte lines.
TEST(ReadSettingsText, LiteralBracketKeysReadBackThroughTheirByteLines) {
    // As scan codes, the third row shows the words [F1], which alone would be read as the single
    // key 0x05, and the first shows [CTL]C, which alone is refused as an unknown label. The byte
    // lines carry the real keys.
    for (const std::vector<std::uint8_t>& keys : std::vector<std::vector<std::uint8_t>>{
             {0x54, 0x21, 0x2C, 0x4B, 0x5B, 0x21},  // [CTL]C
             {0x54, 0x2B, 0x16},                    // [F1
             {0x54, 0x2B, 0x16, 0x5B},              // [F1]
             {0x54, 0x1C, 0x5B},                    // [A]
             {0x54, 0x1C},                          // [A
             {0x0E, 0x1C},                          // on, but ended before its first key
         }) {
        for (bool altMode : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(keys) + (altMode ? " in ALT mode" : ""));
            ConfigImage image = image::FactoryImage();
            // With bit 0x40 set the same bytes are characters, 0x54 being T, and 0x0E is a code to
            // show rather than an end mark.
            image[4] = static_cast<std::uint8_t>(altMode ? image[4] | 0x40 : image[4] & ~0x40);
            std::ranges::copy(keys, image.begin() + 6);
            ExpectReadsBack(image);
        }
    }
}

TEST(ReadSettingsText, SkipsAByteOrderMarkAtTheStart) {
    const ConfigImage image = image::FactoryImage();
    // The mark is skipped only at the start: the same bytes inside a value are refused, as the
    // InvisibleCharacters row shows.
    const SettingsFromText read = ReadSettingsText("\xEF\xBB\xBF" + Text(image));
    ASSERT_FALSE(read.error) << read.error->reason;
    EXPECT_EQ(read.image, Sound(image));
}

struct BadText {
    const char* name;
    std::string text;
    // Counted from 1; 0 goes with a missing setting, which has no line to point to.
    std::size_t line;
    std::string reason;
};

class BadTexts : public testing::TestWithParam<BadText> {};

TEST_P(BadTexts, SayWhichLineAndWhy) {
    const SettingsFromText read = ReadSettingsText(GetParam().text);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, GetParam().line);
    EXPECT_EQ(read.error->reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadTexts,
    testing::Values(
        BadText{"UnknownSetting", Edited("Buzzer: On", "Foo: On"), 14, "unknown setting \"Foo\""},
        BadText{"NoSuchItem", Edited("Set Transmit Speed: 80", "Set Transmit Speed: 130"), 12,
                "no such item \"130\" for \"Set Transmit Speed\""},
        BadText{"NoSuchKeys", Edited("TK1 Prefix: Off", "TK1 Prefix: A{"), 15,
                "no such keys \"A{\" for \"TK1 Prefix\""},
        BadText{"TooManyKeys", Edited("TK1 Prefix: Off", "TK1 Prefix: ABCDEFG"), 15,
                "no such keys \"ABCDEFG\" for \"TK1 Prefix\""},
        BadText{"BadBlock", Edited("TK1 Block A: Off", "TK1 Block A: DMV, Start 5"), 27,
                "not \"Off\" nor \"FORMAT, Start N, End N\": \"DMV, Start 5\" for \"TK1 Block A\""},
        BadText{"BadByte", Edited("Byte 3 (mask 0x80): 0x00", "Byte 3 (mask 0x80): 0x01"), 38,
                "not a byte \"0xNN\" within mask 0x80: \"0x01\" for \"Byte 3 (mask 0x80)\""},
        BadText{"BadOpenBits", Edited("Byte 0: 0x00", "Byte 0: 0x00\nTK1 Prefix (byte 10): 1C"), 37,
                "not a byte \"0xNN\" within mask 0xFF: \"1C\" for \"TK1 Prefix (byte 10)\""},
        BadText{"OpenBitsOutsideTheSetting",
                Edited("Byte 0: 0x00", "Byte 0: 0x00\nTK1 Prefix (byte 12): 0x1C"), 37,
                "unknown setting \"TK1 Prefix (byte 12)\""},
        BadText{"OpenBitsTwice",
                Edited("Byte 0: 0x00",
                       "Byte 0: 0x00\nTK1 Prefix (byte 10): 0x1C\nTK1 Prefix (byte 10): 0x1C"),
                38, "\"TK1 Prefix (byte 10)\" given twice (first on line 37)"},
        BadText{"GivenTwice", Edited("Buzzer: On", "Buzzer: On\nBuzzer: Off"), 15,
                "\"Buzzer\" given twice (first on line 14)"},
        BadText{"NotASetting", Edited("Buzzer: On", "Buzzer On"), 14,
                "not a \"setting: value\" line"},
        BadText{"UnknownKeyLabel", Edited("TK1 Prefix: Off", "TK1 Prefix: [CTL]C"), 15,
                "unknown key label \"[CTL]\" for \"TK1 Prefix\""},
        BadText{"MisspelledKeyLabel", Edited("TK1 Prefix: Off", "TK1 Prefix: [SFH]A"), 15,
                "unknown key label \"[SFH]\" for \"TK1 Prefix\""},
        BadText{"UnclosedKeyLabel", Edited("Postamble: Off", "Postamble: A[F1"), 22,
                "unknown key label \"[F1\" for \"Postamble\""},
        BadText{"NoKeys", Edited("TK1 Prefix: Off", "TK1 Prefix: "), 15,
                "no keys (write Off for none) for \"TK1 Prefix\""},
        BadText{"NoKeysNorSpace", Edited("TK1 Prefix: Off", "TK1 Prefix:"), 15,
                "no keys (write Off for none) for \"TK1 Prefix\""},
        BadText{"WordsTheByteLinesContradict",
                Edited("TK1 Prefix: Off", "TK1 Prefix: A\nTK1 Prefix (byte 6): 0x1B"), 15,
                "\"A\" for \"TK1 Prefix\" disagrees with its byte lines, which give \"S\""},
        BadText{"ControlCharacter", Edited("Buzzer: On", "Fo\x1B[2Jo: On"), 14,
                "unknown setting \"Fo\\x1B[2Jo\""},
        BadText{"NoPartOfUtf8", Edited("Buzzer: On", "Buzzer: O\xFFn"), 14,
                "no such item \"O\\xFFn\" for \"Buzzer\""},
        BadText{"TypedBackslash", Edited("Buzzer: On", "Buzzer: O\\xFFn"), 14,
                "no such item \"O\\\\xFFn\" for \"Buzzer\""},
        BadText{"InvisibleCharacters", Edited("Buzzer: On", "Buzzer: \xEF\xBB\xBFO\xC2\x85n"), 14,
                "no such item \"\\xEF\\xBB\\xBFO\\xC2\\x85n\" for \"Buzzer\""},
        BadText{"Missing", Edited("Buzzer: On", ""), 0, "missing setting \"Buzzer\""},
        BadText{"Empty", "", 0, "missing setting \"Set Enable Tracks\""}),
    [](const testing::TestParamInfo<BadText>& info) { return info.param.name; });

}  // namespace
}  // namespace talverk::describe
