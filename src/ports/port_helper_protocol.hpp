#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talverk::ports {

// The line protocol between the port helper and its one client: a request line, then one response
// line, ports and bytes in two-digit hexadecimal.
//
//   open | close | begin | end | read 60 | read 64 | write 60 C3 | write 64 A7
//   sent 60 C3 | maybe 60 C3 | handback
//   ok | ok 3F (to a read) | fail | fail <why> | refused <why>
//
// begin and end are the driver's exclusive use. Only the controller's two ports are served, and at
// the command port only the commands the transfers use (20, 60, A7, A8).
//
// A client whose helper went away mid-transfer asks a fresh one to run the transfer's tail: it
// tells it what the controller took from the one before since the line was last at rest (sent),
// and the write it is unsure of, sent but never answered (maybe), then asks for the hand-back.
enum class HelperVerb { kOpen, kClose, kBegin, kEnd, kRead, kWrite, kSent, kMaybe, kHandBack };

struct HelperRequest {
    HelperVerb verb;
    std::uint16_t port = 0;
    std::uint8_t value = 0;

    bool operator==(const HelperRequest&) const = default;
};

// No request is longer; a longer line is refused unread.
inline constexpr std::size_t kMaxRequestLength = 11;
inline constexpr std::string_view kMalformedRequest = "malformed request";

// A request line, or why the helper refuses it.
struct ParsedRequest {
    std::optional<HelperRequest> request;
    std::string refusal;
};

std::string FormatRequest(const HelperRequest& request);
// Exactly the forms above: single spaces, two hexadecimal digits in either case, nothing else.
ParsedRequest ParseRequest(std::string_view line);

enum class HelperOutcome { kOk, kFailed, kRefused };

struct HelperResponse {
    HelperOutcome outcome;
    std::optional<std::uint8_t> value{};  // the byte an ok to a read carries
    std::string text{};                   // why, after fail or refused

    bool operator==(const HelperResponse&) const = default;
};

std::string FormatResponse(const HelperResponse& response);
// Empty when the line is no response at all.
std::optional<HelperResponse> ParseResponse(std::string_view line);

}  // namespace talverk::ports
