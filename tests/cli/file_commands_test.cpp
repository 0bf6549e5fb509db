/*
 * Runs the commands default, verify, show, diff and export on files and compares exit code, output
 * and error text with what is expected. The file tests build an input in dir_, pass its path to
 * Cli and look at the CliRun that comes back; tables hold the cases that differ only in input and
 * message. The usage tests need no files and check what is said about wrong arguments and in the
 * help.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.hpp"
#include "cli_files.hpp"
#include "image/default_image.hpp"
#include "support/save_targets.hpp"

namespace talverk::cli {
namespace {

TEST_F(CliFiles, DefaultWritesTheFactoryBytesThatVerifyAccepts) {
    const fs::path path = dir_ / "f.bin";
    ASSERT_EQ(Cli({"default", path}).exit, kExitOk);
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 128u);
    const image::ConfigImage factory = image::FactoryImage();
    // The file holds the first 128 bytes of the image. The last two are also checked by value, so
    // a changed factory image is noticed here even though file and image still agree.
    EXPECT_EQ(bytes, std::string(factory.begin(), factory.begin() + 128));
    // Where char is signed, the byte 0x80 would compare as -128 without the cast.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[126]), 0x80);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[127]), 0x73);
    EXPECT_EQ(Cli({"verify", path}).exit, kExitOk);
}

// Arguments are UTF-8 on every platform; on Windows the ANSI code page would lose letters.
TEST_F(CliFiles, FileNamesInAnyScriptAreTheFilesNamed) {
    const fs::path file = dir_ / fs::path(u8"Kartenleser-Küche-æøå-日本.bin");
    const fs::path text = dir_ / fs::path(u8"Einstellungen-Ελλάδα.txt");
    ASSERT_EQ(Cli({"default", file}).exit, kExitOk);
    // Asks for the very path built above, so a name garbled on its way through the arguments fails
    // here even if default reported success.
    EXPECT_TRUE(fs::exists(file));
    const CliRun verify = Cli({"verify", file});
    EXPECT_EQ(verify.exit, kExitOk) << verify.err;
    EXPECT_EQ(Cli({"export", file, text}).exit, kExitOk);
    EXPECT_TRUE(fs::exists(text));
}

TEST_F(CliFiles, DefaultIntoAMissingFolderFails) {
    // The folder "no" does not exist, and default must fail rather than create it. An output that
    // cannot be written gives kExitFailed, unlike an input that cannot be read, which gives
    // kExitUsage.
    const CliRun run = Cli({"default", dir_ / "no" / "f.bin"});
    EXPECT_EQ(run.exit, kExitFailed);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos);
}

// Each command's answer to a file it cannot use names the file.
TEST_F(CliFiles, BadFilesEndInAClearMessageAndExitCode) {
    const image::ConfigImage factory = image::FactoryImage();
    const fs::path good = Image("good.bin", factory);
    image::ConfigImage badSum = factory;
    // Turns byte 126 from 0x80 into 0x81 and leaves byte 127 alone: the size is still right, but
    // the checksum no longer fits.
    badSum[126] ^= 0x01;
    // Builds the whole line expected for a wrong size. Only a length of 1 takes the singular, so
    // an empty file "holds 0 bytes" and the next one "holds 1 byte".
    const auto sizeError = [](const fs::path& path, int length) {
        return "File size error: " + testing::PrintToString(path) + " holds " +
               std::to_string(length) + (length == 1 ? " byte" : " bytes") + ", not 128\n";
    };
    // The two exit codes are kept apart because the commands judge differently. A wrong size is
    // kExitFailed for verify but kExitUsage for show; a bad checksum fails verify while show still
    // ends in kExitOk; a folder or a missing file is kExitUsage for both.
    const struct {
        const char* name;
        fs::path path;
        int verifyExit, showExit;
        std::string message;
    } cases[] = {
        {"empty", File("0.bin", ""), kExitFailed, kExitUsage, sizeError(dir_ / "0.bin", 0)},
        {"one byte", File("1.bin", "x"), kExitFailed, kExitUsage, sizeError(dir_ / "1.bin", 1)},
        {"127 bytes", File("127.bin", std::string(127, '\0')), kExitFailed, kExitUsage,
         sizeError(dir_ / "127.bin", 127)},
        {"129 bytes", File("129.bin", std::string(129, '\0')), kExitFailed, kExitUsage,
         sizeError(dir_ / "129.bin", 129)},
        {"300 bytes", File("300.bin", std::string(300, '\0')), kExitFailed, kExitUsage,
         sizeError(dir_ / "300.bin", 300)},
        {"bad checksum", Image("sum.bin", badSum), kExitFailed, kExitOk,
         "Data checksum error: " + testing::PrintToString(dir_ / "sum.bin") + "\n"},
        {"directory", dir_, kExitUsage, kExitUsage,
         "talverk-cli: cannot read " + testing::PrintToString(dir_) + ": Is a directory\n"},
        {"missing", dir_ / "missing.bin", kExitUsage, kExitUsage,
         "talverk-cli: cannot read " + testing::PrintToString(dir_ / "missing.bin") +
             ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun verify = Cli({"verify", c.path});
        EXPECT_EQ(verify.exit, c.verifyExit);
        EXPECT_EQ(verify.err, c.message);
        EXPECT_EQ(Cli({"show", c.path}).exit, c.showExit);
        // The file with the bad checksum is left out here, since show accepts it; diff is tried
        // only with files that it has to refuse. The other file of the pair is a good one, so the
        // message can only be about the bad one.
        if (c.showExit != kExitOk) {
            // Whichever side it is on, the message is the one verify gives.
            for (const auto& [a, b] : {std::pair{good, c.path}, std::pair{c.path, good}}) {
                const CliRun diff = Cli({"diff", a, b});
                EXPECT_EQ(diff.exit, kExitUsage);
                EXPECT_EQ(diff.err, c.message);
            }
        }
    }
}

TEST_F(CliFiles, UnreadableFileIsAPathError) {
#ifdef _WIN32
    GTEST_SKIP() << "taking reading away on Windows needs an ACL, which std::filesystem cannot set";
#else
    // Permission bits do not keep root from reading, so verify would succeed and the expectation
    // below would not hold.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const fs::path path = Image("locked.bin", image::FactoryImage());
    // Size and checksum are right, so the lack of permission is the only thing left to fail on.
    // The exit code is that of a missing file, not the kExitFailed of bad contents.
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(Cli({"verify", path}).exit, kExitUsage);
#endif
}

TEST_F(CliFiles, ShowPutsTheChecksumErrorFirstAndStillShows) {
    image::ConfigImage image = image::FactoryImage();
    // Byte 127 of the factory image is 0x73, so a zero there breaks the checksum and nothing else
    // about the file.
    image[127] = 0;
    const CliRun run = Cli({"show", Image("sum.bin", image)});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix: the error is the first line and the settings follow at once.
    EXPECT_EQ(run.out.rfind("Data checksum error\nSet Enable Tracks: TK1 & 2 & 3\n", 0), 0u);
}

// Golden cases: a settings file and what show prints for it.
TEST_F(CliFiles, ShowMatchesGoldenText) {
    const fs::path data = TALVERK_TEST_DATA_DIR;
    for (const char* name : {"factory", "edited"}) {
        SCOPED_TRACE(name);
        const CliRun run = Cli({"show", data / (std::string(name) + ".bin")});
        EXPECT_EQ(run.exit, kExitOk);
        // The name "factory" stands for factory.bin and factory.show.txt. The whole output is
        // compared, so a change in what show prints needs the text files changed along with it.
        EXPECT_EQ(run.out, ReadBytes(data / (std::string(name) + ".show.txt")));
    }
}

TEST_F(CliFiles, DiffListsChangedSettingsAndExitsOneWhenAnyDiffer) {
    const fs::path data = TALVERK_TEST_DATA_DIR;
    // A file compared with itself has no differences: nothing is printed and the exit code is
    // kExitOk.
    const CliRun same = Cli({"diff", data / "factory.bin", data / "factory.bin"});
    EXPECT_EQ(same.exit, kExitOk);
    EXPECT_EQ(same.out, "");
    const CliRun differ = Cli({"diff", data / "factory.bin", data / "edited.bin"});
    // Here kExitFailed means that the files differ. A diff that cannot use one of its files ends
    // in kExitUsage instead, so a caller can tell the two apart.
    EXPECT_EQ(differ.exit, kExitFailed);
    EXPECT_NE(differ.out.find("TK1 Prefix: Off -> [SHF]A\n"), std::string::npos) << differ.out;
}

using CliSaveTargets = testing_support::SaveTargetTest;

// Runs once for each entry of kSaveTargets. A refused target must give kExitFailed, no output and
// the entry's own refusal text after the path; any other target must succeed.
TEST_P(CliSaveTargets, DefaultReplacesOnlyARegularFile) {
    const CliRun run = Cli({"default", target()});

    if (refused()) {
        EXPECT_EQ(run.exit, kExitFailed);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "talverk-cli: cannot write " + testing::PrintToString(target()) + ": " +
                               GetParam().refusal + "\n");
    } else {
        EXPECT_EQ(run.exit, kExitOk) << run.err;
    }
    // Stands outside the branch because the folder is checked after a refusal as well as after a
    // success.
    checkFolder();
}

INSTANTIATE_TEST_SUITE_P(Targets, CliSaveTargets, testing::ValuesIn(testing_support::kSaveTargets),
                         testing_support::SaveTargetName);

// On Windows too, where "/x" could be read as an option.
TEST(CliUsage, AnArgumentBeginningWithASlashIsAPath) {
    // The path does not exist on purpose: a "cannot read" message proves that the argument was
    // taken for a path, where an option would have been called unknown.
    const CliRun run = Cli({"verify", "/no-such-folder/count"});
    EXPECT_EQ(run.exit, kExitUsage);
    EXPECT_EQ(run.err.rfind("talverk-cli: cannot read \"/no-such-folder/count\": ", 0), 0u)
        << run.err;
}

TEST(CliUsage, HelpAndUsageErrors) {
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.exit, kExitOk);
    EXPECT_NE(help.out.find("verify"), std::string::npos);
    // In turn: no command, an unknown command, no file for show, one file for diff where two are
    // needed, and one file too many for show.
    for (const auto& args :
         std::vector<CliArgs>{{}, {"frobnicate"}, {"show"}, {"diff", "a"}, {"show", "a", "b"}}) {
        EXPECT_EQ(Cli(args).exit, kExitUsage) << testing::PrintToString(CommandLine(args));
    }
}

TEST(CliUsage, UsageErrorsNameTheProgramAndWhatWasNotUnderstood) {
    // Begins with a newline, so the reason and the hint each get a line of their own.
    constexpr std::string_view kHint = "\nRun with --help for more information.\n";
    struct Case {
        CliArgs args;
        std::string reason;
    };
    // The vector is a temporary that lives until the loop ends, so the reference to a case stays
    // valid throughout the body.
    for (const Case& each : std::vector<Case>{
             {{"frob"}, "unknown command \"frob\""},
             {{"frob", "a.bin"}, "unknown command \"frob\""},
             {{"--frob"}, "unknown option \"--frob\""},
             {{}, "a command is required"},
             {{"show"}, "FILE is required"},
             // A file whose name begins with "-" is taken for an option.
             {{"verify", "-dash.bin"},
              "unknown option \"-dash.bin\"; to give a file whose name begins with -, put -- "
              "before it"},
             {{"diff", "a.bin", "-b.bin"},
              "unknown option \"-b.bin\"; to give a file whose name begins with -, put -- "
              "before it"},
         }) {
        SCOPED_TRACE(testing::PrintToString(CommandLine(each.args)));
        const CliRun run = Cli(each.args);
        EXPECT_EQ(run.exit, kExitUsage);
        EXPECT_EQ(run.err, "talverk-cli: " + each.reason + std::string(kHint));
    }
    // As the hint says.
    const CliRun dashed = Cli({"verify", "--", "-dash.bin"});
    // After "--" the same name is a path: the complaint is now that the file cannot be read, no
    // longer that the option is unknown.
    EXPECT_TRUE(dashed.err.starts_with("talverk-cli: cannot read \"-dash.bin\": ")) << dashed.err;
    // With an argument too many, only the program's name at the start and the hint at the end are
    // pinned; the reason between them is left open.
    const CliRun extra = Cli({"show", "a", "b"});
    EXPECT_TRUE(extra.err.starts_with("talverk-cli: ")) << extra.err;
    EXPECT_TRUE(extra.err.ends_with(kHint)) << extra.err;
}

// Each argument once, by its name, and nothing of the parser's own terms.
TEST(CliUsage, HelpNamesTheArgumentsAsTheUsageLineDoes) {
    const CliRun write = Cli({"write", "--help"});
    const CliRun exportText = Cli({"export", "--help"});
    for (const std::string& help : {write.out, exportText.out}) {
        SCOPED_TRACE(help);
        for (const char* jargon : {"REQUIRED", "Needs", "TEXT TEXT", "FILE TEXT"}) {
            EXPECT_EQ(help.find(jargon), std::string::npos) << jargon;
        }
        // The line break and the spaces on both sides match an entry in the list of arguments, so
        // a mention of FILE in the usage line does not count.
        EXPECT_NE(help.find("\n  FILE  "), std::string::npos);
    }
    EXPECT_NE(write.out.find("\n  --force  "), std::string::npos);
    EXPECT_NE(exportText.out.find("\n  TEXT  "), std::string::npos);
}

}  // namespace
}  // namespace talverk::cli
