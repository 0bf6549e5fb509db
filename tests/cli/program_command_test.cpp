/*
 * Runs the program command through its command line and checks the exit code, both outputs, the
 * CSV log and the backups. The fixture supplies typed text for the keyboard, the pump's clock for
 * real time and a chosen EEPROM for each reader. Events meant for the middle of a transfer are
 * posted to the pump before the run starts, because the run does not return until it is over. Logs
 * are read back with ParseCsv, where the header is row 0 and reader N is therefore row N. The
 * cases that depend on echo or on keys typed early use a pseudo-terminal, outside Windows only.
 */
#include "cli/program_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "image/default_image.hpp"
#include "sys/unique_fd.hpp"
#ifndef _WIN32
#include "support/pseudo_terminal.hpp"
#endif
#include "transfer_commands_fixture.hpp"

namespace talverk::cli {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using Row = std::vector<std::string>;

// RFC 4180 the plain way: quoted fields with doubled quotes, CRLF between records.
std::vector<Row> ParseCsv(const std::string& text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote must be tested before a single one, or the first of the pair would
            // close the field. The text "a""b",c with CRLF after it gives one row of two fields,
            // a"b and c.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // The exchange hands over the field and leaves an empty one, so two commas in a row
            // give an empty field instead of repeating the last one.
            row.push_back(std::exchange(field, {}));
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // A record's last field has no comma after it, so the CRLF has to store both the field
            // and the row. A CR or LF on its own falls through to the last branch and stays in the
            // field.
            row.push_back(std::exchange(field, {}));
            rows.push_back(std::exchange(row, {}));
            ++i;
        } else {
            field += c;
        }
    }
    // An unfinished last record is reported here but is not in the returned rows, so row counts
    // cover complete records only.
    EXPECT_TRUE(field.empty() && row.empty()) << "the last record ends in CRLF";
    return rows;
}

// The expected settings_sha256 for edited.bin; it has to change whenever that file does.
constexpr const char* kEditedSha256 =
    "58f14f7f4764269cc39451b002001587bbb6509e9c77d84b57c5a70b443b1faa";

// Readers come one after another in the simulated reader's place, each with settings of its own.
class ProgramCommandTest : public TransferCommandsTest {
  protected:
    // The base fixture is set up first, then the terminal settings are laid over it. Tests that
    // need no terminal, or one on standard error, change these settings again before their run.
    void SetUp() override {
        TransferCommandsTest::SetUp();
        platform_.terminal.input = &input_;
        platform_.terminal.inputIsTerminal = true;
        platform_.terminal.errIsTerminal = false;
        platform_.terminal.clock = [this] { return pump_.now(); };
        platform_.terminal.nextSimulatedReader = [this](int sequence,
                                                        emulator::SimulatedReader& reader) {
            // Sequence numbers start at 1, so reader 1 takes readers_[0]. With at(), a reader
            // beyond the three listed throws instead of reading past the end.
            const std::string& bytes = readers_.at(static_cast<std::size_t>(sequence - 1));
            emulator::SimulatedReader::Eeprom eeprom{};
            // The EEPROM starts zeroed, so a shorter file would leave zeros at its end; a longer
            // one would be copied past the array, so the files must fit.
            std::copy(bytes.begin(), bytes.end(), eeprom.begin());
            reader.setEeprom(eeprom);
        };
    }

    // Runs the command on edited.bin with `typed` as all the keyboard input, and may be called
    // repeatedly in one test. The clear() matters then: an earlier run that read to the end leaves
    // the stream's end flag set, and new text alone would not make it readable.
    CliRun Program(const std::string& typed, const CliArgs& options = {}) {
        input_.clear();
        input_.str(typed);
        CliArgs args = {"program", data_ / "edited.bin", "--simulated-reader"};
        args.insert(args.end(), options.begin(), options.end());
        return Cli(args);
    }

    // The platform keeps this stream's address, so it is refilled between runs, not replaced.
    std::istringstream input_;
    // The EEPROM of each reader, in the order they come.
    std::vector<std::string> readers_ = {ReadBytes(data_ / "factory.bin"),
                                         ReadBytes(data_ / "edited.bin"),
                                         ReadBytes(data_ / "factory.bin")};
};

TEST_F(ProgramCommandTest, ABackupFolderThatCannotBeUsedStopsTheRunBeforeAnyReader) {
    struct Row {
        const char* name;
        fs::path folder;
        const char* why;
    };
    // The folder in the second row lacks its parent, which the run does not make; only the last
    // level is made, as the log and backup test shows.
    std::vector<Row> rows = {
        {"a file in the way", File("taken", "x"), "Not a directory"},
        {"no parent", dir_ / "missing" / "backups", "No such file or directory"},
    };
#ifndef _WIN32
    // Root is not held back by permission bits, so this row would not be refused for root and is
    // left out.
    if (::geteuid() != 0) {
        fs::create_directory(dir_ / "read-only");
        fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        rows.push_back(
            {"a folder this user cannot write to", dir_ / "read-only", "Permission denied"});
    }
#endif
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = Program("\n", {"--backup-dir", row.folder, "--count", "1"});
        EXPECT_EQ(run.exit, kExitUsage);
        EXPECT_EQ(run.out, "");
        // Standard error is compared whole, so a question shown before the refusal would fail the
        // row too.
        EXPECT_EQ(run.err, "talverk-cli: cannot write --backup-dir " +
                               testing::PrintToString(row.folder) + ": " + row.why +
                               "; nothing was written to " + testing::PrintToString(row.folder) +
                               "\n");
    }
}

// A run that ends before its first reader takes back the log and the folder it made, and leaves
// a log that was there before.
TEST_F(ProgramCommandTest, ARefusedRunLeavesNoLogNorFolderBehind) {
    const fs::path edited = data_ / "edited.bin";
    const fs::path unsound = File("short.bin", "too short");
    const fs::path log = dir_ / "log.csv";
    const fs::path backups = dir_ / "backups";
    // A folder stands where the second row's log should be, so opening that log for writing fails.
    fs::create_directory(dir_ / "a folder");
    const struct {
        const char* name;
        CliArgs command;
        fs::path log;
    } rows[] = {
        {"unsound FILE", {"program", unsound, "--simulated-reader"}, log},
        {"a log that cannot be opened",
         {"program", edited, "--simulated-reader"},
         dir_ / "a folder"},
        {"an unusable simulated EEPROM", {"program", edited, "--simulated-eeprom", unsound}, log},
        {"no reader reached", {"program", edited}, log},
    };
    // The rows share the same log and backup paths, so each must leave nothing behind, or the
    // checks of a later row would fail as well.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CliArgs args = row.command;
        args.insert(args.end(), {"--log", row.log, "--backup-dir", backups, "--count", "1"});

        EXPECT_NE(Cli(args).exit, kExitOk);

        // This checks log.csv even in the row that names the folder as its log; there it shows
        // only that no stray file was made.
        EXPECT_FALSE(fs::exists(log));
        EXPECT_FALSE(fs::exists(backups));
    }

    // The same kind of refused run now meets a log with a row in it: it may remove only what it
    // made, so the old bytes must be unchanged.
    File("log.csv", "earlier,row\r\n");
    EXPECT_NE(Cli({"program", edited, "--log", log, "--count", "1"}).exit, kExitOk);
    EXPECT_EQ(ReadBytes(log), "earlier,row\r\n");
}

TEST_F(ProgramCommandTest, EveryReaderGetsALogRowAndABackupOfItsOwn) {
    const fs::path log = dir_ / "log.csv";
    // Made by the run.
    const fs::path backups = dir_ / "backups";

    // With a count of 3 the run ends after the third reader without a fourth question, so three
    // Enters are all it needs.
    const CliRun run = Program("\n\n\n", {"--log", log, "--backup-dir", backups, "--count", "3"});

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_EQ(run.out,
              "Reader 1: verified\nReader 2: verified\nReader 3: verified\n"
              "Programmed 3 readers: 3 verified, 0 failed\n");
    const std::vector<Row> rows = ParseCsv(ReadBytes(log));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_THAT(rows[0],
                ElementsAre("time", "sequence", "settings_file", "settings_sha256", "backup_file",
                            "result", "status", "backup_ms", "write_ms", "verify_ms"));
    for (int sequence = 1; sequence <= 3; ++sequence) {
        SCOPED_TRACE(sequence);
        const Row& row = rows[static_cast<std::size_t>(sequence)];
        ASSERT_EQ(row.size(), 10u);
        EXPECT_TRUE(std::regex_match(row[0], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
        EXPECT_EQ(row[1], std::to_string(sequence));
        EXPECT_EQ(row[2], (data_ / "edited.bin").string());
        EXPECT_EQ(row[3], kEditedSha256);
        const fs::path backup = row[4];
        EXPECT_EQ(backup.parent_path(), backups);
        // The sequence is padded to four digits, so "000" plus the number holds for readers 1 to 9
        // only.
        EXPECT_TRUE(std::regex_match(
            backup.filename().string(),
            std::regex("000" + std::to_string(sequence) + R"(-\d{8}T\d{6}Z\.bin)")));
        // Reader 2 starts with edited.bin and its neighbours with factory.bin, so a backup of the
        // wrong neighbour, or one taken after the write, shows up as different bytes for at least
        // one reader.
        EXPECT_EQ(ReadBytes(backup), readers_[static_cast<std::size_t>(sequence - 1)]);
        EXPECT_EQ(row[5], "verified");
        EXPECT_EQ(row[6], "Read EEPROM OK");
        // Backup, write and verify are timed separately. An empty time would make std::stoi throw,
        // which fails the test as well.
        for (const std::string& took : {row[7], row[8], row[9]}) {
            EXPECT_GT(std::stoi(took), 6000) << "each transfer's time in ms";
        }
    }
    // Exactly three entries, so no temporary file may remain beside the backups.
    EXPECT_EQ(std::distance(fs::directory_iterator(backups), {}), 3);
}

// A log that is there already only grows, and gets no second header.
TEST_F(ProgramCommandTest, AnotherRunAddsToTheLog) {
    const fs::path log = dir_ / "log.csv";
    ASSERT_EQ(Program("\n", {"--log", log, "--count", "1"}).exit, kExitOk);
    ASSERT_EQ(Program("\n", {"--log", log, "--count", "1"}).exit, kExitOk);

    const std::vector<Row> rows = ParseCsv(ReadBytes(log));
    // One header and one row from each run; a second header would make it four.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "time");
    EXPECT_EQ(rows[1][4], "") << "no backup";
    // Numbering starts again in each run, so the second run's reader is 1 and not 2.
    EXPECT_EQ(rows[2][1], "1");
}

TEST_F(ProgramCommandTest, StopsOnQAndAtTheEndOfInput) {
    // The exit code depends on whether a reader was programmed before the stop: q at once gives
    // kExitFailed, while one verified reader gives kExitOk. Text cut off by the end of input, as
    // in "no Enter", neither programs a reader nor is asked again; the run just ends.
    const struct {
        const char* name;
        const char* typed;
        int exit;
        const char* summary;
    } rows[] = {
        {"q at once", "q\n", kExitFailed, "Programmed 0 readers: 0 verified, 0 failed\n"},
        {"q after one", "\nq\n", kExitOk, "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"Q", "\nQ\n", kExitOk, "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"blanks around q", "\n q \n", kExitOk, "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"quit", "\nquit\n", kExitOk, "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"EXIT", "\nEXIT\n", kExitOk, "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"Quit with a tab and a blank", "\n\tQuit \n", kExitOk,
         "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"q after one, lines ended in CR LF as a Windows console ends them", "\r\nq\r\n", kExitOk,
         "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"exit with a blank, in CR LF", "\r\nexit \r\n", kExitOk,
         "Programmed 1 reader: 1 verified, 0 failed\n"},
        {"end of input after two", "\n\n", kExitOk, "Programmed 2 readers: 2 verified, 0 failed\n"},
        {"end of input in a line", "\nno Enter", kExitOk,
         "Programmed 1 reader: 1 verified, 0 failed\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = Program(row.typed);
        EXPECT_EQ(run.exit, row.exit);
        EXPECT_THAT(run.out, EndsWith(row.summary));
    }
}

// Nothing but Enter programs a reader: whatever else was typed is asked again, saying what is
// taken.
TEST_F(ProgramCommandTest, AnyOtherAnswerIsAskedAgain) {
    // The question ends in a blank without a line break. Nothing echoes the typed Enter here, so
    // the next message follows directly on the same line.
    const char* const prompt = "Reader 1: connect it and press Enter, or q and Enter to stop ";
    const std::string again = std::string(prompt) +
                              "Not an answer: press Enter alone to program reader 1, or type q, "
                              "quit or exit to stop.\n" +
                              prompt;
    // A lone blank is refused although blanks around q are accepted: only a truly empty line may
    // start a write.
    for (const char* typed : {"x\n", " \n", "qq\n", "q!\n", "quit it\n", "yes\n"}) {
        SCOPED_TRACE(typed);
        const CliRun run = Program(typed + std::string("q\n"));

        EXPECT_EQ(run.exit, kExitFailed);
        EXPECT_EQ(run.out, "Programmed 0 readers: 0 verified, 0 failed\n");
        EXPECT_EQ(run.err, again);
    }
    // A refused answer does not use up a reader number, so the Enter after it still programs
    // reader 1.
    const CliRun run = Program("x\n\n");
    EXPECT_EQ(run.exit, kExitOk);
    EXPECT_EQ(run.out, "Reader 1: verified\nProgrammed 1 reader: 1 verified, 0 failed\n");
}

// Standard output may go to a file; the technician still sees each question and the progress.
TEST_F(ProgramCommandTest, QuestionsAndProgressGoToStandardErrorResultsToStandardOutput) {
    // Two Enters and a q give three questions but only two readers, so the third question appears
    // on standard error without any progress after it.
    const CliRun run = Program("\n\nq\n");

    EXPECT_EQ(run.exit, kExitOk);
    EXPECT_EQ(run.out,
              "Reader 1: verified\nReader 2: verified\n"
              "Programmed 2 readers: 2 verified, 0 failed\n");
    // Only the terminal's echo of Enter, missing here, ends each question's line.
    EXPECT_EQ(run.err,
              "Reader 1: connect it and press Enter, or q and Enter to stop "
              "Reader 1: write\nReader 1: verify\n"
              "Reader 2: connect it and press Enter, or q and Enter to stop "
              "Reader 2: write\nReader 2: verify\n"
              "Reader 3: connect it and press Enter, or q and Enter to stop ");
}

// Standard output into a pipe: notes how many rows the log held when the second line began, where
// a pipe whose reader took only the first line would end the program (SIGPIPE).
class PipeAfterOneLine final : public std::streambuf {
  public:
    explicit PipeAfterOneLine(fs::path log) : log_(std::move(log)) {}

    std::size_t rowsThen = 0;

  protected:
    // The buffer has no put area, so every character written arrives here one at a time. The first
    // one after a line break finds lines_ at 1, before the second line has gone anywhere, and the
    // log is counted then. Counting happens once, because the header alone makes rowsThen
    // non-zero.
    int_type overflow(int_type c) override {
        if (lines_ == 1 && rowsThen == 0) {
            rowsThen = ParseCsv(ReadBytes(log_)).size();
        }
        lines_ += c == '\n' ? 1 : 0;
        return c;
    }

  private:
    fs::path log_;
    int lines_ = 0;
};

TEST_F(ProgramCommandTest, EachReadersRowIsLoggedBeforeItsResultLine) {
    const fs::path log = dir_ / "log.csv";
    // Two Enters program two readers and the end of input stops the run at the third question. The
    // second line of output is reader 2's result, so its row must already be in the file, not just
    // in a buffer.
    input_.str("\n\n");
    PipeAfterOneLine pipe(log);
    std::ostream out(&pipe);
    std::ostringstream err;

    EXPECT_EQ(
        RunCli(CommandLine({"program", data_ / "edited.bin", "--simulated-reader", "--log", log}),
               out, err, platform_),
        kExitOk);
    EXPECT_EQ(pipe.rowsThen, 3u) << "the header, reader 1 and reader 2";
}

// The fault counts write requests across the whole run: the second is reader 2's, and with a count
// of 1 reader 3's write is answered again.
TEST_F(ProgramCommandTest, AFailedReaderFailsTheRunButNotTheNextReader) {
    // The second reader does not acknowledge the write.
    platform_.simulatedFaults = {
        .lostReplies = {
            {.request = emulator::ReaderRequest::kWriteEeprom, .first = 2, .count = 1}}};
    const fs::path log = dir_ / "log.csv";

    const CliRun run = Program("\n\n\n", {"--log", log, "--count", "3"});

    EXPECT_EQ(run.exit, kExitFailed);
    EXPECT_THAT(run.out, HasSubstr("Reader 2: failed (the write did not complete; the settings "
                                   "were sent but the reader did not confirm them, so what it "
                                   "holds now is unknown)\n"));
    EXPECT_THAT(run.out, EndsWith("Programmed 3 readers: 2 verified, 1 failed\n"));
    const std::vector<Row> rows = ParseCsv(ReadBytes(log));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2][5], "failed");
    EXPECT_EQ(rows[3][5], "verified");
}

// A jig or a script: nobody to ask, so the count says when to stop.
TEST_F(ProgramCommandTest, WithoutATerminalItRunsTheCountWithoutAsking) {
    // With no terminal the typed text is not consulted, so an empty input must not be taken as a
    // wish to stop.
    platform_.terminal.inputIsTerminal = false;

    const CliRun run = Program("", {"--count", "2"});

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_EQ(run.out,
              "Reader 1: verified\nReader 2: verified\n"
              "Programmed 2 readers: 2 verified, 0 failed\n");
    EXPECT_EQ(run.err, "Reader 1: write\nReader 1: verify\nReader 2: write\nReader 2: verify\n");

    // Without questions and without a count nothing would end the run, so it is refused as a usage
    // error.
    const CliRun uncounted = Program("");
    EXPECT_EQ(uncounted.exit, kExitUsage);
    EXPECT_THAT(uncounted.err, HasSubstr("give --count N"));
}

TEST_F(ProgramCommandTest, OnATerminalTheProgressLineKeepsItsPlace) {
    platform_.terminal.errIsTerminal = true;

    const CliRun run = Program("\n", {"--count", "1"});

    EXPECT_EQ(run.exit, kExitOk);
    // Each update starts with a carriage return and overwrites the one before. The pump's clock
    // makes the tenths repeatable, so exact texts can be expected.
    EXPECT_THAT(run.err, HasSubstr("\rReader 1: write 0.0 s\rReader 1: write 0.1 s"));
    EXPECT_THAT(run.err, HasSubstr("\rReader 1: verify 6.3 s"));
    EXPECT_THAT(run.err, Not(HasSubstr("\n"))) << "no panel lines, and only \\r";
}

// Ctrl+C during a transfer is held as in write; the reader's row is written before the run ends.
TEST_F(ProgramCommandTest, ASignalEndsTheRunOnceTheReadersRowIsWritten) {
    const fs::path log = dir_ / "log.csv";
    // One second falls inside reader 1's write, which takes over six. The write is finished, the
    // verify is skipped, and the two remaining Enters are left unused.
    pump_.postAt(1000ms, [this] { signals_.send(SIGINT); });

    const CliRun run = Program("\n\n\n", {"--log", log});

    // The signal decides the exit code, 128 + 2 = 130, over the kExitFailed that a failed reader
    // gives otherwise.
    EXPECT_EQ(run.exit, 128 + SIGINT);
    EXPECT_THAT(run.out, EndsWith("Reader 1: failed (the reader was written but not verified)\n"
                                  "Programmed 1 reader: 0 verified, 1 failed\n"));
    EXPECT_THAT(run.err, EndsWith("talverk-cli: stopped by signal 2 once the keyboard was handed "
                                  "back; the run ended\n"));
    // The header and reader 1, whose row is kept although the run was cut short.
    EXPECT_EQ(ParseCsv(ReadBytes(log)).size(), 2u);
}

// Input that a Ctrl+C ends, as the interruptible input ends it: once the signal is noted.
class CtrlCInput final : public std::streambuf {
  public:
    explicit CtrlCInput(SignalSender& signals) : signals_(signals) {}

  protected:
    // There is no get area, so the first read at the prompt lands here. The signal goes first and
    // send() returns once it is noted; in the other order the run would see a plain end of input.
    int_type underflow() override {
        signals_.send(SIGINT);
        return traits_type::eof();
    }

  private:
    SignalSender& signals_;
};

// At the prompt no transfer holds the keyboard, so the run ends without waiting for one.
TEST_F(ProgramCommandTest, CtrlCAtThePromptEndsTheRunWithItsSummary) {
    CtrlCInput ctrlC(signals_);
    std::istream input(&ctrlC);
    platform_.terminal.input = &input;

    const CliRun run = Cli({"program", data_ / "edited.bin", "--simulated-reader"});

    EXPECT_EQ(run.exit, 128 + SIGINT);
    EXPECT_EQ(run.out, "Programmed 0 readers: 0 verified, 0 failed\n");
    // No Enter was typed to end the question's line, so the run adds the line break itself before
    // its message.
    EXPECT_THAT(run.err, EndsWith("to stop \ntalverk-cli: stopped by signal 2; the run ended\n"));
}

#ifndef _WIN32  // A pseudo-terminal stands for the technician's.
// Standard output and error as a technician at a terminal reads them: each question, once shown,
// is answered with the next of `answers` typed on the terminal; after the last, the terminal
// closes.
class Technician final : public std::stringbuf {
  public:
    Technician(sys::UniqueFd terminal, std::vector<std::string> answers)
        : terminal_(std::move(terminal)), answers_(std::move(answers)) {}

    void Type(const std::string& keys) const {
        // A short or failed write fails the test here; the assertion leaves only Type(), and the
        // caller carries on.
        ASSERT_EQ(::write(terminal_.get(), keys.data(), keys.size()),
                  static_cast<ssize_t>(keys.size()));
    }

  protected:
    // Runs at each flush, so a question is answered only once the command has flushed it. The
    // whole output is kept in the buffer and searched from seen_, which stands just past the last
    // question found; flushing again therefore does not answer the same question twice.
    int sync() override {
        static constexpr std::string_view kAsked = "and Enter to stop ";
        const std::string shown = str();
        for (std::size_t at = shown.find(kAsked, seen_); at != std::string::npos;
             at = shown.find(kAsked, seen_)) {
            seen_ = at + kAsked.size();
            if (answered_ == answers_.size()) {
                // Closing the keyboard side hangs up the terminal, so a run that asks more often
                // than expected meets the end of its input instead of waiting for ever.
                terminal_.reset();
                break;
            }
            Type(answers_[answered_++]);
        }
        return 0;
    }

  private:
    sys::UniqueFd terminal_;
    std::vector<std::string> answers_;
    std::size_t answered_ = 0;
    std::size_t seen_ = 0;
};

TEST_F(ProgramCommandTest, KeysPressedDuringATransferAnswerNoQuestion) {
    testing_support::PseudoTerminal pseudo = testing_support::OpenPseudoTerminal();
    const sys::UniqueFd& terminal = pseudo.terminal;
    ASSERT_TRUE(terminal.valid());
    // The stream is taken away and the pseudo-terminal's descriptor used instead, since only a
    // real terminal line can hold keys typed ahead. The reset also withdraws the fixture's fixed
    // answer on whether input is a terminal.
    platform_.terminal.input = nullptr;
    platform_.terminal.inputFd = terminal.get();
    platform_.terminal.inputIsTerminal.reset();
    Technician technician(std::move(pseudo.keyboard), {"\n", "q\n"});
    // An Enter pressed while reader 1 is written, there on the terminal's line once the kernel has
    // handed it on.
    pump_.postAt(1000ms, [&] {
        technician.Type("\n");
        pollfd typed{.fd = terminal.get(), .events = POLLIN, .revents = 0};
        // Waits without a limit until the line can be read. Otherwise the transfer could end
        // before the key arrived, and the Enter would then count as typed at the next question.
        ASSERT_EQ(::poll(&typed, 1, -1), 1);
    });
    std::ostream shown(&technician);
    const fs::path log = dir_ / "log.csv";

    const int exit =
        RunCli(CommandLine({"program", data_ / "edited.bin", "--simulated-reader", "--log", log}),
               shown, shown, platform_);

    EXPECT_EQ(exit, kExitOk);
    // Had the early Enter been kept, it would have answered question 2 and reader 2 would be
    // programmed; instead the q answers it.
    EXPECT_THAT(technician.str(), EndsWith("Reader 1: verified\n"
                                           "Reader 2: connect it and press Enter, or q and Enter "
                                           "to stop Programmed 1 reader: 1 verified, 0 failed\n"));
    EXPECT_EQ(ParseCsv(ReadBytes(log)).size(), 2u) << "the header and reader 1";
}

// What the terminal echoed back to the technician's side, up to and with `last`; fails after a
// while without it.
std::string EchoedUpTo(int keyboard, std::string_view last) {
    std::string echoed;
    // One read may return only part of the echo, so pieces are joined until the expected end
    // appears. If the terminal closes early, the shorter text is returned and the caller's
    // comparison fails.
    while (!echoed.ends_with(last)) {
        pollfd ready{.fd = keyboard, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 10000) != 1) {
            ADD_FAILURE() << "no echo of " << testing::PrintToString(std::string(last));
            break;
        }
        char bytes[64];
        const ssize_t got = ::read(keyboard, bytes, sizeof bytes);
        if (got <= 0) {
            break;
        }
        echoed.append(bytes, static_cast<std::size_t>(got));
    }
    return echoed;
}

// Keys typed while a reader is programmed are not echoed into the progress line; a question shows
// what is typed again, and the terminal is left as it was found however the run ends.
TEST_F(ProgramCommandTest, KeysTypedDuringATransferAreNotEchoed) {
    const struct {
        const char* name;
        std::vector<std::string> answers;
        bool interrupted;
    } rows[] = {
        {"q at the next question", {"\n", "q\n"}, false},
        {"Ctrl+C during the transfer", {"\n"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::PseudoTerminal pseudo = testing_support::OpenPseudoTerminal();
        const sys::UniqueFd& terminal = pseudo.terminal;
        ASSERT_TRUE(terminal.valid());
        // The descriptor's number is noted before its owner moves into the technician. It stays
        // open after the run because neither row reaches a question beyond its answers, which is
        // what would close it.
        const int keyboard = pseudo.keyboard.get();
        termios found{};
        ASSERT_EQ(::tcgetattr(terminal.get(), &found), 0);
        // Echo has to be on beforehand, or finding it off during the transfer would prove nothing.
        ASSERT_NE(found.c_lflag & ECHO, 0U);
        platform_.terminal.input = nullptr;
        platform_.terminal.inputFd = terminal.get();
        platform_.terminal.inputIsTerminal.reset();
        Technician technician(std::move(pseudo.keyboard), row.answers);
        // Starts with echo set, so the check below also fails if the event never ran.
        tcflag_t duringTransfer = ECHO;
        // The pump's clock goes on from the row before, so the event is placed relative to now.
        pump_.postAt(pump_.now() + 1000ms, [&] {
            termios now{};
            ASSERT_EQ(::tcgetattr(terminal.get(), &now), 0);
            duringTransfer = now.c_lflag;
            technician.Type("abc\n");
            pollfd typed{.fd = terminal.get(), .events = POLLIN, .revents = 0};
            // Once the line can be read, the terminal has already dealt with its echo, so the
            // later check cannot miss a late one.
            ASSERT_EQ(::poll(&typed, 1, -1), 1);
            if (row.interrupted) {
                signals_.send(SIGINT);
            }
        });
        std::ostream shown(&technician);

        const int exit =
            RunCli(CommandLine({"program", data_ / "edited.bin", "--simulated-reader"}), shown,
                   shown, platform_);

        // Ctrl+C gives 130; otherwise reader 1 was verified before the q, so the run succeeds.
        EXPECT_EQ(exit, row.interrupted ? 128 + SIGINT : kExitOk);
        EXPECT_EQ(duringTransfer & ECHO, 0U);
        termios left{};
        ASSERT_EQ(::tcgetattr(terminal.get(), &left), 0);
        // All local flags are compared, not just echo, so any other one left changed fails too.
        EXPECT_EQ(left.c_lflag, found.c_lflag);
        if (!row.interrupted) {
            // The terminal echoes Enter as CR LF. An echoed abc would stand between the first
            // Enter and the q and break the match.
            EXPECT_EQ(EchoedUpTo(keyboard, "q\r\n"), "\r\nq\r\n") << "the Enter and the q only";
        }
    }
}
#endif

}  // namespace
}  // namespace talverk::cli
