/*
 * Checks the text of a CSV record and the way a log file on disk grows. The fixture gives a test
 * its own folder; the test opens a log by path, appends a row and compares the file's raw bytes
 * with the expected text. Open and append report failure through their result and take an error
 * string for the reason, which the assertions print.
 */
#include "cli/csv_log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temporary_folder.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;

TEST(CsvRecord, QuotesOnlyWhatMustBeQuoted) {
    // A comma, a quote, CR LF and a lone LF each call for quotes, and a quote inside is doubled.
    // The empty field stays bare, so two commas stand side by side.
    const std::vector<std::string> fields = {"plain",        "",        "a,b", "say \"hi\"",
                                             "two\r\nlines", "lf\nonly"};
    EXPECT_EQ(CsvRecord(fields),
              "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"lf\nonly\"\r\n");
}

class CsvLogTest : public ::testing::Test {
  protected:
    std::string Text(const fs::path& path) {
        // Binary mode keeps CR LF as it stands, so the comparison sees the line ends really
        // written.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Must stay above dir_, which is initialised from it: members are built in the order of their
    // declaration.
    testing_support::TemporaryFolder folder_{"talverk-csv"};
    const fs::path dir_ = folder_.path();
    const std::vector<std::string> header_ = {"a", "b"};
    const std::vector<std::string> row_ = {"1", "2"};
};

// The header goes into a new or empty file only; rows are there as soon as they are appended.
TEST_F(CsvLogTest, HeaderOnceAndEveryRowAtOnce) {
    const fs::path path = dir_ / "log.csv";
    // Leaves an existing file of zero bytes: the first run must write the header, the second must
    // not.
    std::ofstream(path).close();
    std::string error;
    for (int run = 0; run < 2; ++run) {
        std::optional<CsvLog> log = CsvLog::Open(path, header_, error);
        ASSERT_TRUE(log) << error;
        ASSERT_TRUE(log->append(row_, error)) << error;
    }
    EXPECT_EQ(Text(path), "a,b\r\n1,2\r\n1,2\r\n");
}

// A log cut short, or edited by hand, has its last line ended before the next record goes in.
TEST_F(CsvLogTest, ALastLineWithoutItsEndIsEndedFirst) {
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } rows[] = {
        {"a row without its end", "a,b\r\n1,2", "a,b\r\n1,2\r\n3,4\r\n"},
        {"cut between CR and LF", "a,b\r\n1,2\r", "a,b\r\n1,2\r\n3,4\r\n"},
        {"the header alone, without its end", "a,b", "a,b\r\n3,4\r\n"},
        {"lines ended in LF alone", "a,b\n1,2\n", "a,b\n1,2\n3,4\r\n"},
        {"a whole record", "a,b\r\n", "a,b\r\n3,4\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = dir_ / "log.csv";
        std::ofstream(path, std::ios::binary) << row.before;
        std::string error;
        std::optional<CsvLog> log = CsvLog::Open(path, header_, error);
        ASSERT_TRUE(log) << error;
        ASSERT_TRUE(log->append(std::vector<std::string>{"3", "4"}, error)) << error;
        // Closes the log before the file is read and before the next row truncates the same path.
        log.reset();
        EXPECT_EQ(Text(path), row.after);
    }
}

TEST_F(CsvLogTest, RefusesWhatIsNoRegularFile) {
    std::string error;
    EXPECT_FALSE(CsvLog::Open(dir_, header_, error));
    EXPECT_FALSE(error.empty());
#ifndef _WIN32  // Windows has no FIFOs.
    const fs::path fifo = dir_ / "fifo";
    // Nobody reads this FIFO, and a plain open for writing would wait for a reader, so an Open
    // that blocked would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(CsvLog::Open(fifo, header_, error)) << "nor does a FIFO hold it up";
#endif
}

}  // namespace
}  // namespace talverk::cli
