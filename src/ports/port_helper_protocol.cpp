/*
 * Turns requests and responses into protocol lines and back. One table, kVerbs, gives each verb's
 * word and operand count, and both directions of a request go by it, so they cannot disagree on
 * its form. ParseRequest() is also the gate: it checks form first, then the port, then the
 * controller command, and hands out a request only when all three pass. Responses are read more
 * loosely, since the text after fail or refused is free.
 */
#include "ports/port_helper_protocol.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "link/controller_bytes.hpp"
#include "link/port_driver.hpp"
#include "sys/hex_text.hpp"

namespace talverk::ports {
namespace {

// The operand count settles the fields on the line: 0 for none, 1 for the port, 2 for the port and
// the value.
struct VerbName {
    HelperVerb verb;
    std::string_view name;
    std::size_t operands;
};

constexpr std::array<VerbName, 9> kVerbs = {{
    {HelperVerb::kOpen, "open", 0},
    {HelperVerb::kClose, "close", 0},
    {HelperVerb::kBegin, "begin", 0},
    {HelperVerb::kEnd, "end", 0},
    {HelperVerb::kRead, "read", 1},
    {HelperVerb::kWrite, "write", 2},
    {HelperVerb::kSent, "sent", 2},
    {HelperVerb::kMaybe, "maybe", 2},
    {HelperVerb::kHandBack, "handback", 0},
}};

// The first word of a response line.
constexpr std::string_view kOkWord = "ok";
constexpr std::string_view kFailWord = "fail";
constexpr std::string_view kRefusedWord = "refused";

// A response word, then the rest of the line after one space when there is any.
std::string ResponseLine(std::string_view word, std::string_view rest) {
    std::string line(word);
    if (!rest.empty()) {
        line += ' ';
        line += rest;
    }
    return line;
}

// The controller commands the transfers use; the others can reset the machine or type keys.
constexpr std::array<std::uint8_t, 4> kServedCommands = {
    link::kReadCommandByte, link::kWriteCommandByte, link::kDisableMousePort,
    link::kEnableMousePort};

// "20, 60, A7 and A8".
std::string ServedCommandsText() {
    std::string text;
    for (std::size_t index = 0; index < kServedCommands.size(); ++index) {
        if (index > 0) {
            text += index + 1 == kServedCommands.size() ? " and " : ", ";
        }
        text += sys::HexText(kServedCommands[index]);
    }
    return text;
}

// The words of a line split at single spaces; an empty word marks a doubled, leading or trailing
// space.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        // On the last word space is npos, and the huge count that results makes substr() run to
        // the end of the line. An empty line therefore gives one empty word, so callers may use
        // front().
        words.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) {
            return words;
        }
        start = space + 1;
    }
}

// Exactly two hexadecimal digits.
std::optional<std::uint8_t> ParseByte(std::string_view text) {
    // The length is checked first because the 0xFF limit alone would not rule out a single digit
    // such as "3".
    const auto value = text.size() == 2 ? sys::ParseHex(text, 0xFF) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

ParsedRequest Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

std::string FormatRequest(const HelperRequest& request) {
    for (const VerbName& verb : kVerbs) {
        if (verb.verb != request.verb) {
            continue;
        }
        // For a write of C3 to port 60 this builds "write 60 C3", 11 characters, which is the
        // whole of kMaxRequestLength. A longer verb with two operands would need that limit
        // raised.
        std::string line(verb.name);
        if (verb.operands > 0) {
            line += ' ' + sys::HexText(request.port);
        }
        if (verb.operands > 1) {
            line += ' ' + sys::HexText(request.value);
        }
        return line;
    }
    return {};
}

ParsedRequest ParseRequest(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    for (const VerbName& verb : kVerbs) {
        if (words.front() != verb.name) {
            continue;
        }
        // The count also catches stray spaces: "read  60" with a doubled space splits into three
        // words where two are due, and "open " into two where one is due.
        if (words.size() != verb.operands + 1) {
            return Refuse(std::string(kMalformedRequest));
        }
        HelperRequest request{verb.verb};
        if (verb.operands == 0) {
            return {request, {}};
        }
        const std::optional<std::uint8_t> port = ParseByte(words[1]);
        // A read has no value on its line, so 0 stands in and passes the check below.
        const std::optional<std::uint8_t> value =
            verb.operands > 1 ? ParseByte(words[2]) : std::optional<std::uint8_t>{0};
        if (!port || !value) {
            return Refuse(std::string(kMalformedRequest));
        }
        // The port is matched before the value is looked at, so a request wrong in both is refused
        // for its port.
        if (!link::IsControllerPort(*port)) {
            return Refuse("port " + std::string(words[1]) + " is not served; only " +
                          sys::HexText(link::kDataPort) + " and " +
                          sys::HexText(link::kStatusPort));
        }
        // This holds for sent and maybe as well as write, since a hand-back relies on them as a
        // record of writes. Bytes for the data port are not limited: "write 60 FE" passes, "write
        // 64 FE" is refused.
        if (verb.operands > 1 && *port == link::kStatusPort &&
            std::ranges::find(kServedCommands, *value) == kServedCommands.end()) {
            return Refuse("controller command " + sys::HexText(*value) + " is not served; only " +
                          ServedCommandsText());
        }
        request.port = *port;
        request.value = *value;
        return {request, {}};
    }
    return Refuse(std::string(kMalformedRequest));
}

std::string FormatResponse(const HelperResponse& response) {
    switch (response.outcome) {
        case HelperOutcome::kOk:
            // Without a value the line is a bare "ok", with no space after it, which
            // ParseResponse() needs to tell it from an answer to a read.
            return ResponseLine(kOkWord, response.value ? sys::HexText(*response.value) : "");
        case HelperOutcome::kFailed:
            return ResponseLine(kFailWord, response.text);
        case HelperOutcome::kRefused:
            return std::string(kRefusedWord) + ' ' + response.text;
    }
    return {};
}

std::optional<HelperResponse> ParseResponse(std::string_view line) {
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    if (word == kOkWord) {
        // Only a line without a space is a plain ok. "ok " with nothing after it goes on to
        // ParseByte(), fails there and is no response.
        if (space == std::string_view::npos) {
            return HelperResponse{HelperOutcome::kOk};
        }
        const std::optional<std::uint8_t> value = ParseByte(rest);
        if (!value) {
            return std::nullopt;
        }
        return HelperResponse{HelperOutcome::kOk, *value};
    }
    if (word == kFailWord) {
        return HelperResponse{HelperOutcome::kFailed, std::nullopt, std::string(rest)};
    }
    if (word == kRefusedWord) {
        return HelperResponse{HelperOutcome::kRefused, std::nullopt, std::string(rest)};
    }
    // An empty line ends here too.
    return std::nullopt;
}

}  // namespace talverk::ports
