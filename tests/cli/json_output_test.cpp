/*
 * Compares the JSON for strings, settings and differences character by character, so escapes,
 * spacing and the order of keys are all pinned.
 */
#include "cli/json_output.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace talverk::cli {
namespace {

struct Escape {
    std::string text;
    std::string json;
};

TEST(JsonString, EscapesWhatJsonAsksAndKeepsUtf8) {
    // Broken UTF-8 gives one U+FFFD for each byte in these rows: two for the overlong C0 AF, three
    // for the surrogate ED A0 80, four for F4 90 80 80, which lies beyond U+10FFFF. The string
    // with a zero byte is given its length, 3, because a plain literal would end at the zero.
    for (const Escape& escape : {
             Escape{"Set Key [F1]", R"("Set Key [F1]")"},
             Escape{"a\"b\\c", R"("a\"b\\c")"},
             Escape{"\n\r\t\b\f", R"("\n\r\t\b\f")"},
             Escape{std::string("\x00\x01\x1F", 3), R"("\u0000\u0001\u001F")"},
             Escape{"\x7F", "\"\x7F\""},
             Escape{"B\u00E9\u20AC\U0001F600", "\"B\u00E9\u20AC\U0001F600\""},
             Escape{"\xFF", "\"\uFFFD\""},
             Escape{"\xC3", "\"\uFFFD\""},
             Escape{"\xC0\xAF", "\"\uFFFD\uFFFD\""},
             Escape{"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
             Escape{"\xF4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},
             Escape{"\xE2\x82", "\"\uFFFD\uFFFD\""},
         }) {
        SCOPED_TRACE(escape.json);
        EXPECT_EQ(JsonString(escape.text), escape.json);
    }
}

TEST(JsonOutput, ShapesOfShowAndDiff) {
    std::ostringstream show;
    PrintSettingsJson({"a.bin", true}, std::vector<describe::SettingLine>{{"Buzzer", "On"}}, show);
    EXPECT_EQ(show.str(),
              "{\n  \"file\": \"a.bin\",\n  \"checksumOk\": true,\n  \"settings\": [\n"
              "    {\"caption\": \"Buzzer\", \"value\": \"On\"}\n  ]\n}\n");
    std::ostringstream diff;
    // No changes print as [] on one line, and each file carries its own checksum result.
    PrintDiffJson({"a.bin", true}, {"b.bin", false}, {}, diff);
    EXPECT_EQ(diff.str(),
              "{\n  \"a\": {\"file\": \"a.bin\", \"checksumOk\": true},\n"
              "  \"b\": {\"file\": \"b.bin\", \"checksumOk\": false},\n  \"changes\": []\n}\n");
}

}  // namespace
}  // namespace talverk::cli
