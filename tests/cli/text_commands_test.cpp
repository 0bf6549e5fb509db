/*
 * Runs the export and import commands through the whole command line and judges them by exit code,
 * exact messages and the bytes left on disk. The usual path is an image file exported to text, the
 * text perhaps altered, and the import's output compared with the image it came from. Files made
 * by name land in dir_, so a later step finds what an earlier one wrote, and can overwrite it. A
 * refused import must also leave its target as it was, whether absent or already holding settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli_app.hpp"
#include "cli/transfer_commands.hpp"
#include "cli_files.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"

namespace talverk::cli {
namespace {

// Byte 10 lies in the TK1 prefix, which the factory settings switch off. A text that only said
// "Off" would lose the byte, so the byte-for-byte round trips below need the export to carry it
// all the same.
image::ConfigImage Edited() {
    image::ConfigImage image = image::FactoryImage();
    image[10] = 0x1C;  // behind a prefix that is off
    image[94] = 0x86;
    // Comes after both edits, so that the stored sum matches the edited bytes and the image passes
    // as sound.
    image::ComputeChecksum(image);
    return image;
}

TEST_F(CliFiles, ExportPrintsWhatShowPrintsAndImportGivesTheSameBytes) {
    const fs::path original = Image("a.bin", Edited());
    const CliRun shown = Cli({"show", original});
    const CliRun printed = Cli({"export", original});
    EXPECT_EQ(printed.exit, kExitOk);
    // Without a target path the text goes to standard output, and it has to be show's text to the
    // last character.
    EXPECT_EQ(printed.out, shown.out);

    const fs::path text = dir_ / "a.txt";
    const CliRun exported = Cli({"export", original, text});
    EXPECT_EQ(exported.exit, kExitOk) << exported.err;
    EXPECT_EQ(exported.out, "Settings text written to " + text.string() + "\n");
    // The file is read as raw bytes, so show's output goes through AsTextFile before the two are
    // compared.
    EXPECT_EQ(ReadBytes(text), AsTextFile(shown.out));

    const fs::path copy = dir_ / "b.bin";
    const CliRun imported = Cli({"import", text, copy});
    EXPECT_EQ(imported.exit, kExitOk) << imported.err;
    EXPECT_EQ(imported.out, "Settings written to " + copy.string() + "\n");
    EXPECT_EQ(ReadBytes(copy), ReadBytes(original));
}

TEST_F(CliFiles, ImportOfAFileWithAWrongChecksumGivesTheRightOne) {
    image::ConfigImage broken = Edited();
    // Flips one bit of the stored checksum and leaves the settings alone, which is why the import
    // below can be held against a fresh Edited().
    broken[127] ^= 0x01;
    const fs::path text = dir_ / "a.txt";
    ASSERT_EQ(Cli({"export", Image("a.bin", broken), text}).exit, kExitOk);
    // Export succeeds on a broken image but puts the error on the first line. Import then has to
    // accept that line as part of the text instead of refusing it as an unknown setting.
    EXPECT_TRUE(ReadBytes(text).starts_with(AsTextFile("Data checksum error\n")));
    const fs::path copy = dir_ / "b.bin";
    ASSERT_EQ(Cli({"import", text, copy}).exit, kExitOk);
    EXPECT_EQ(Cli({"verify", copy}).exit, kExitOk);
    const image::ConfigImage sound = Edited();
    // Only the first kImageSize bytes of the image are compared, since those are what the file
    // holds.
    EXPECT_EQ(ReadBytes(copy), std::string(sound.begin(), sound.begin() + image::kImageSize));
}

TEST_F(CliFiles, ImportOfAnUnreadableLineWritesNothing) {
    const fs::path text = dir_ / "a.txt";
    ASSERT_EQ(Cli({"export", Image("a.bin", Edited()), text}).exit, kExitOk);
    const std::string good = ReadBytes(text);
    File("a.txt", good + "Foo: 1\n");
    // The target exists beforehand, to show that a refused import does not truncate or replace it.
    const fs::path kept = Image("kept.bin", image::FactoryImage());
    const std::string before = ReadBytes(kept);
    const CliRun refused = Cli({"import", text, kept});
    EXPECT_EQ(refused.exit, kExitFailed);
    EXPECT_EQ(refused.err, "talverk-cli: " + text.string() + ":" +
                               std::to_string(std::ranges::count(good, '\n') + 1) +
                               ": unknown setting \"Foo\"\n");
    EXPECT_EQ(ReadBytes(kept), before);

    const fs::path none = dir_ / "none.bin";
    // A readable text that leaves settings out is refused too, not filled up with factory values.
    // The message carries no line number, as no single line is at fault.
    File("b.txt", "Buzzer: On\n");
    EXPECT_EQ(
        Cli({"import", dir_ / "b.txt", none}).err,
        "talverk-cli: " + (dir_ / "b.txt").string() + ": missing setting \"Set Enable Tracks\"\n");
    EXPECT_FALSE(fs::exists(none));
}

// "-" is the usual name of standard input and output, never a file named so.
TEST_F(CliFiles, ADashIsStandardOutputForExportAndStandardInputForImport) {
    const fs::path original = Image("a.bin", Edited());
    const CliRun exported = Cli({"export", original, "-"});
    EXPECT_EQ(exported.exit, kExitOk) << exported.err;
    EXPECT_EQ(exported.out, Cli({"show", original}).out);
    // A relative path, so this looks in the working directory, where a dash taken for a file name
    // would have ended up.
    EXPECT_FALSE(fs::exists("-"));

    // Calls RunCli directly because standard input has to be replaced: the platform holds only a
    // pointer to the stream, which therefore has to live until RunCli returns. The result takes
    // the same form as that of Cli.
    const auto import = [](const std::string& typed, const fs::path& settings) {
        std::istringstream input(typed);
        TransferPlatform platform;
        platform.terminal.input = &input;
        std::ostringstream out, err;
        const int exit = RunCli(CommandLine({"import", "-", settings}), out, err, platform);
        return CliRun{exit, out.str(), err.str()};
    };
    const fs::path copy = dir_ / "b.bin";
    const CliRun imported = import(exported.out, copy);
    EXPECT_EQ(imported.exit, kExitOk) << imported.err;
    EXPECT_EQ(imported.out, "Settings written to " + copy.string() + "\n");
    EXPECT_EQ(ReadBytes(copy), ReadBytes(original));

    const CliRun unreadable = import("Buzzer: On\n", dir_ / "c.bin");
    EXPECT_EQ(unreadable.exit, kExitFailed);
    EXPECT_EQ(unreadable.err,
              "talverk-cli: (standard input): missing setting \"Set Enable Tracks\"\n");
    EXPECT_FALSE(fs::exists(dir_ / "c.bin"));

    // 64 * 1024 + 1 is 65537 bytes, one more than the limit. Input too long to read is a usage
    // error, whereas the readable but incomplete text above counts as a failure.
    const CliRun tooLong = import(std::string(64 * 1024 + 1, '\n'), dir_ / "c.bin");
    EXPECT_EQ(tooLong.exit, kExitUsage);
    EXPECT_EQ(tooLong.err, "talverk-cli: cannot read (standard input): larger than 65536 bytes\n");
}

// The text a Windows editor saves starts with a byte-order mark.
TEST_F(CliFiles, ImportSkipsAByteOrderMark) {
    const fs::path text = dir_ / "a.txt";
    ASSERT_EQ(Cli({"export", Image("a.bin", Edited()), text}).exit, kExitOk);
    // The old text is read in full before File is called to replace it. Were the three bytes not
    // skipped, they would become part of the first line's words.
    File("a.txt", "\xEF\xBB\xBF" + ReadBytes(text));
    const CliRun imported = Cli({"import", text, dir_ / "b.bin"});
    EXPECT_EQ(imported.exit, kExitOk) << imported.err;
    EXPECT_EQ(ReadBytes(dir_ / "b.bin"), ReadBytes(dir_ / "a.bin"));
}

TEST_F(CliFiles, ImportRefusesAMisspelledKeyLabel) {
    const fs::path text = dir_ / "a.txt";
    ASSERT_EQ(Cli({"export", Image("a.bin", image::FactoryImage()), text}).exit, kExitOk);
    std::string words = ReadBytes(text);
    const std::size_t at = words.find("TK1 Prefix: Off");
    ASSERT_NE(at, std::string::npos);
    // The 15 characters replaced are exactly "TK1 Prefix: Off". The replacement changes words in
    // place, but everything before at stays where it was, so the line can still be counted from
    // it.
    File("a.txt", words.replace(at, 15, "TK1 Prefix: [CTL]C"));
    const CliRun refused = Cli({"import", text, dir_ / "b.bin"});
    EXPECT_EQ(refused.exit, kExitFailed);
    EXPECT_EQ(refused.err,
              "talverk-cli: " + text.string() + ":" +
                  std::to_string(std::count(words.begin(), words.begin() + at, '\n') + 1) +
                  ": unknown key label \"[CTL]\" for \"TK1 Prefix\"\n");
    EXPECT_FALSE(fs::exists(dir_ / "b.bin"));
}

// A prefix of [SHF]A typed as scan codes, its text read back with ALT mode switched on: the same
// words are six characters now, and diff says so.
TEST_F(CliFiles, DiffShowsKeysTheSameWordsNowMeanOtherwise) {
    image::ConfigImage scanCodes = image::FactoryImage();
    // Two scan codes, in bytes 6 and 7, are enough for [SHF]A while ALT mode is off.
    scanCodes[6] = 0x12;
    scanCodes[7] = 0x1C;
    image::ComputeChecksum(scanCodes);
    const fs::path before = Image("a.bin", scanCodes);
    const fs::path text = dir_ / "a.txt";
    ASSERT_EQ(Cli({"export", before, text}).exit, kExitOk);
    std::string words = ReadBytes(text);
    const std::size_t at = words.find("ALT Mode: Off");
    ASSERT_NE(at, std::string::npos);
    // Only the mode's line changes, 13 characters of it; the prefix keeps its words, and import
    // has to read them by the new mode.
    File("a.txt", words.replace(at, 13, "ALT Mode: On"));
    const fs::path after = dir_ / "b.bin";
    ASSERT_EQ(Cli({"import", text, after}).exit, kExitOk);

    const CliRun diff = Cli({"diff", before, after});
    EXPECT_EQ(diff.exit, kExitFailed);
    // As characters, "[SHF]A" fills bytes 6 to 11: '[' is 0x5B and replaces 0x12, 'S' is 0x53 and
    // replaces 0x1C, and the final 'A', 0x41, lands in byte 11.
    EXPECT_NE(diff.out.find("ALT Mode: Off -> On\nTK1 Prefix (byte 6): 0x12 -> 0x5B\n"
                            "TK1 Prefix (byte 7): 0x1C -> 0x53\n"),
              std::string::npos)
        << diff.out;
    const CliRun json = Cli({"diff", "--json", before, after});
    EXPECT_NE(
        json.out.find("{\"caption\": \"TK1 Prefix (byte 11)\", \"a\": \"0x00\", \"b\": \"0x41\"}"),
        std::string::npos)
        << json.out;

    // The new image must survive a round trip as well: its six characters are exported and have to
    // come back as characters, not as the two scan codes.
    const fs::path again = dir_ / "b.txt";
    ASSERT_EQ(Cli({"export", after, again}).exit, kExitOk);
    ASSERT_EQ(Cli({"import", again, dir_ / "c.bin"}).exit, kExitOk);
    EXPECT_EQ(ReadBytes(dir_ / "c.bin"), ReadBytes(after));
}

TEST_F(CliFiles, UnreadablePathsExitWithTwo) {
    const fs::path missing = dir_ / "missing";
    const CliRun noText = Cli({"import", missing, dir_ / "b.bin"});
    EXPECT_EQ(noText.exit, kExitUsage);
    EXPECT_EQ(noText.err, "talverk-cli: cannot read " + testing::PrintToString(missing) +
                              ": No such file or directory\n");
#ifndef _WIN32  // Windows has no FIFOs.
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // An import that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(Cli({"import", dir_ / "fifo", dir_ / "b.bin"}).exit, kExitUsage);
#endif
    EXPECT_EQ(Cli({"import", dir_, dir_ / "b.bin"}).exit, kExitUsage);
    EXPECT_EQ(Cli({"export", missing}).exit, kExitUsage);
    // Three bytes are no image, and export reports that with the same exit code as a path it
    // cannot read.
    EXPECT_EQ(Cli({"export", File("short.bin", "abc")}).exit, kExitUsage);
    // Checked once at the end, since each import above names this same target.
    EXPECT_FALSE(fs::exists(dir_ / "b.bin"));
}

}  // namespace
}  // namespace talverk::cli
