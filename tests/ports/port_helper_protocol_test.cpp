/*
 * Checks the text lines that carry requests and responses between a port driver and its helper.
 * Values are formatted to a line and parsed back, and both directions must agree. Parsing is
 * strict about spacing, case of the verb and number of digits, and a request is also held to the
 * served ports and controller commands. A line that is turned down yields no request, only the
 * reason as text.
 */
#include "ports/port_helper_protocol.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace talverk::ports {
namespace {

TEST(PortHelperProtocolTest, EveryRequestReadsBackAsWritten) {
    const struct {
        HelperRequest request;
        const char* line;
    } rows[] = {
        {{HelperVerb::kOpen}, "open"},
        {{HelperVerb::kClose}, "close"},
        {{HelperVerb::kBegin}, "begin"},
        {{HelperVerb::kEnd}, "end"},
        {{HelperVerb::kRead, 0x60}, "read 60"},
        {{HelperVerb::kRead, 0x64}, "read 64"},
        {{HelperVerb::kWrite, 0x60, 0xC3}, "write 60 C3"},
        {{HelperVerb::kWrite, 0x64, 0xA7}, "write 64 A7"},
        {{HelperVerb::kWrite, 0x60, 0x0A}, "write 60 0A"},
        {{HelperVerb::kSent, 0x60, 0xC3}, "sent 60 C3"},
        {{HelperVerb::kMaybe, 0x64, 0x60}, "maybe 64 60"},
        {{HelperVerb::kHandBack}, "handback"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FormatRequest(row.request), row.line);
        const ParsedRequest parsed = ParseRequest(row.line);
        EXPECT_EQ(parsed.request, row.request);
        EXPECT_EQ(parsed.refusal, "");
        // The longest lines here, such as "write 64 A7", have 11 characters, so the limit cannot
        // be lower than that.
        EXPECT_LE(std::string(row.line).size(), kMaxRequestLength);
    }
    // Hex digits are read in either case but written in upper case.
    EXPECT_EQ(ParseRequest("write 64 a7").request, (HelperRequest{HelperVerb::kWrite, 0x64, 0xA7}));
}

TEST(PortHelperProtocolTest, OnlyTheControllersPortsAndExactFormsAreServed) {
    // The form is judged before the port: "read 3F8" has three digits and is malformed, while
    // "write 80 01" is well formed and gets the port's own refusal. The command list applies to
    // port 64 only, and to sent as well as write; data bytes for port 60 are not limited. A
    // refused d2 is named as D2.
    const struct {
        const char* line;
        const char* refusal;
    } rows[] = {
        {"read 61", "port 61 is not served; only 60 and 64"},
        {"write 64 FE", "controller command FE is not served; only 20, 60, A7 and A8"},
        {"write 64 d2", "controller command D2 is not served; only 20, 60, A7 and A8"},
        {"sent 64 FE", "controller command FE is not served; only 20, 60, A7 and A8"},
        {"handback 60", "malformed request"},
        {"write 80 01", "port 80 is not served; only 60 and 64"},
        {"read 0x60", "malformed request"},
        {"read 060", "malformed request"},
        {"read 3F8", "malformed request"},
        {"read 6", "malformed request"},
        {"write 60 C", "malformed request"},
        {"write 60 -1", "malformed request"},
        {"write 60", "malformed request"},
        {"read 60 00", "malformed request"},
        {"open now", "malformed request"},
        {"open ", "malformed request"},
        {" open", "malformed request"},
        {"read  60", "malformed request"},
        {"open\r", "malformed request"},
        {"OPEN", "malformed request"},
        {"outb 60 00", "malformed request"},
        {"", "malformed request"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.line + "\"");
        const ParsedRequest parsed = ParseRequest(row.line);
        EXPECT_EQ(parsed.request, std::nullopt);
        EXPECT_EQ(parsed.refusal, row.refusal);
    }
}

// A port past one byte keeps its high digits, so it cannot reach the helper as one of the
// controller's ports.
TEST(PortHelperProtocolTest, AWidePortIsNeverSentAsAControllerPort) {
    // Cut to one byte, 0x160 and 0x3F60 would both become 60, and 0x164 would become 64. Written
    // with all their digits they fail the two-digit rule when parsed.
    const struct {
        HelperRequest request;
        const char* line;
    } rows[] = {
        {{HelperVerb::kRead, 0x160}, "read 160"},
        {{HelperVerb::kWrite, 0x164, 0xA7}, "write 164 A7"},
        {{HelperVerb::kSent, 0x3F60, 0x01}, "sent 3F60 01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FormatRequest(row.request), row.line);
        const ParsedRequest parsed = ParseRequest(FormatRequest(row.request));
        EXPECT_EQ(parsed.request, std::nullopt);
        EXPECT_EQ(parsed.refusal, "malformed request");
    }
}

TEST(PortHelperProtocolTest, ResponsesReadBackAsWritten) {
    // A value and a text are separate fields: "ok 3F" carries a byte, while whatever follows fail
    // or refused is kept as text, spaces included.
    const struct {
        HelperResponse response;
        const char* line;
    } rows[] = {
        {{HelperOutcome::kOk}, "ok"},
        {{HelperOutcome::kOk, 0x3F}, "ok 3F"},
        {{HelperOutcome::kFailed}, "fail"},
        {{HelperOutcome::kFailed, std::nullopt, "Cannot reach it: why"},
         "fail Cannot reach it: why"},
        {{HelperOutcome::kRefused, std::nullopt, "malformed request"}, "refused malformed request"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FormatResponse(row.response), row.line);
        EXPECT_EQ(ParseResponse(row.line), row.response);
    }
    // The first word must match whole and in lower case, so "okay" is not taken for ok, and a
    // value must have exactly two digits.
    for (const char* line : {"", "okay", "ok 3", "ok 3FF", "OK"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ParseResponse(line), std::nullopt);
    }
}

}  // namespace
}  // namespace talverk::ports
