// Any line read from the port helper's pipe, taken as a request (by the helper) and as a response
// (by its client): nothing crashes; a request is accepted only in one of the protocol's forms, for
// a served port and command, and formats back to that line (hexadecimal digits in upper case); a
// response formats to a line that reads back as the same response.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "ports/port_helper_protocol.hpp"

namespace {

using namespace talverk::ports;
using talverk::fuzzing::Require;

// The line with the hexadecimal digits of its operands in upper case, as FormatRequest writes them.
std::string UpperOperands(std::string_view line) {
    std::string upper(line);
    const std::size_t verbEnd = std::min(upper.find(' '), upper.size());
    std::transform(upper.begin() + static_cast<std::ptrdiff_t>(verbEnd), upper.end(),
                   upper.begin() + static_cast<std::ptrdiff_t>(verbEnd),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The ports and commands the helper serves, and no operand where the verb takes none.
bool IsServed(const HelperRequest& request) {
    switch (request.verb) {
        case HelperVerb::kRead:
            return (request.port == 0x60 || request.port == 0x64) && request.value == 0;
        case HelperVerb::kWrite:
        case HelperVerb::kSent:
        case HelperVerb::kMaybe:
            return request.port == 0x60 ||
                   (request.port == 0x64 && (request.value == 0x20 || request.value == 0x60 ||
                                             request.value == 0xA7 || request.value == 0xA8));
        default:
            return request.port == 0 && request.value == 0;
    }
}

void CheckRequest(std::string_view line) {
    const ParsedRequest parsed = ParseRequest(line);
    if (!parsed.request) {
        Require(!parsed.refusal.empty(), "a refused request says why");
        return;
    }
    Require(parsed.refusal.empty(), "an accepted request carries no refusal");
    Require(line.size() <= kMaxRequestLength, "no accepted request is longer than the limit");
    Require(IsServed(*parsed.request), "only served ports and commands are accepted");
    const std::string formatted = FormatRequest(*parsed.request);
    Require(formatted == UpperOperands(line), "an accepted request is in the protocol's form");
    Require(ParseRequest(formatted).request == parsed.request, "a formatted request reads back");
}

void CheckResponse(std::string_view line) {
    const std::optional<HelperResponse> parsed = ParseResponse(line);
    if (!parsed) {
        return;
    }
    const std::string_view word = line.substr(0, line.find(' '));
    Require(word == "ok" || word == "fail" || word == "refused", "a response starts with its word");
    Require(parsed->outcome == HelperOutcome::kOk || !parsed->value, "only an ok carries a byte");
    Require(ParseResponse(FormatResponse(*parsed)) == parsed, "a formatted response reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    CheckRequest(line);
    CheckResponse(line);
    return 0;
}
