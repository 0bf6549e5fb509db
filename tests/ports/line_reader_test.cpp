/*
 * Checks that a reader splits a byte stream into lines, reports lines over its limit without
 * losing those that follow, and signals the end of input.
 */
#include "ports/line_reader.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace talverk::ports {
namespace {

TEST(LineReaderTest, SplitsLinesAndPassesOverLongOnes) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    // Longer than one read, so the long line spans several.
    const std::string input =
        "open\n" + std::string(1500, 'x') + "\nwrite 64 A7\nwrite 64 A7X\n\nunfinished";
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    // The limit of 11 is the exact length of "write 64 A7", so that line passes and the same line
    // with an X added does not.
    LineReader reader(ends[0], 11);

    using Kind = LineReader::Kind;
    const struct {
        Kind kind;
        const char* text;
    } expected[] = {{Kind::kLine, "open"}, {Kind::kTooLong, ""}, {Kind::kLine, "write 64 A7"},
                    {Kind::kTooLong, ""},  {Kind::kLine, ""},    {Kind::kEnd, ""},
                    {Kind::kEnd, ""}};
    // The text after the last newline is dropped although it is short enough, and asking again
    // after the end gives kEnd again.
    for (const auto& line : expected) {
        const LineReader::Line got = reader.next();
        EXPECT_EQ(got.kind, line.kind);
        EXPECT_EQ(got.text, line.text);
    }
    ::close(ends[0]);
}

}  // namespace
}  // namespace talverk::ports
