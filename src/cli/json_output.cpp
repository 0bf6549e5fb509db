#include "cli/json_output.hpp"

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "sys/hex_text.hpp"

namespace talverk::cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool Continues(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence starting at `at`; 0 when none starts there. Overlong forms,
// surrogates and code points beyond U+10FFFF are none.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + 1 >= text.size()) {
        return 0;
    }
    const auto second = static_cast<std::uint8_t>(text[at + 1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!Continues(text, at + k)) {
            return 0;
        }
    }
    return length;
}

std::string Escaped(char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default:
            return static_cast<std::uint8_t>(c) < 0x20
                       ? "\\u00" + sys::HexText(static_cast<std::uint8_t>(c))
                       : std::string(1, c);
    }
}

std::string FileObject(const JsonFile& file) {
    return "{\"file\": " + JsonString(file.file) +
           ", \"checksumOk\": " + (file.checksumOk ? "true" : "false") + "}";
}

// The items of an array, one a line.
template <typename Item, typename Render>
void PrintArray(std::span<const Item> items, Render render, std::ostream& out) {
    out << '[';
    for (std::size_t k = 0; k < items.size(); ++k) {
        out << (k == 0 ? "\n    " : ",\n    ") << render(items[k]);
    }
    out << (items.empty() ? "]" : "\n  ]");
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            json += kReplacement;
            ++at;
        } else if (length == 1) {
            json += Escaped(text[at++]);
        } else {
            json += text.substr(at, length);
            at += length;
        }
    }
    return json + "\"";
}

void PrintSettingsJson(const JsonFile& file, std::span<const describe::SettingLine> lines,
                       std::ostream& out) {
    out << "{\n  \"file\": " << JsonString(file.file)
        << ",\n  \"checksumOk\": " << (file.checksumOk ? "true" : "false") << ",\n  \"settings\": ";
    PrintArray(
        lines,
        [](const describe::SettingLine& line) {
            return "{\"caption\": " + JsonString(line.label) +
                   ", \"value\": " + JsonString(line.value) + "}";
        },
        out);
    out << "\n}\n";
}

void PrintDiffJson(const JsonFile& a, const JsonFile& b,
                   std::span<const describe::SettingChange> changes, std::ostream& out) {
    out << "{\n  \"a\": " << FileObject(a) << ",\n  \"b\": " << FileObject(b)
        << ",\n  \"changes\": ";
    PrintArray(
        changes,
        [](const describe::SettingChange& change) {
            return "{\"caption\": " + JsonString(change.label) +
                   ", \"a\": " + JsonString(change.before) +
                   ", \"b\": " + JsonString(change.after) + "}";
        },
        out);
    out << "\n}\n";
}

}  // namespace talverk::cli
