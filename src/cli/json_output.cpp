/*
 * Writes the JSON results of the commands by hand, piece by piece, to the given stream. The Print
 * functions lay out a top-level object with literal keys and leave the arrays to PrintArray, which
 * calls a renderer for each item. Text values go through JsonString, which splits them into UTF-8
 * sequences and hands single bytes to Escaped, so quotes or stray bytes in a file name cannot
 * break the document.
 */
#include "cli/json_output.hpp"

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "sys/hex_text.hpp"
#include "sys/quoted_text.hpp"

namespace talverk::cli {
namespace {

// U+FFFD in UTF-8, so that the output stays valid UTF-8 where the input was not.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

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

// A stream would print a bool as 1 or 0 by default, which is not a JSON boolean.
std::string Bool(bool value) {
    return value ? "true" : "false";
}

std::string FileObject(const JsonFile& file) {
    return "{\"file\": " + JsonString(file.file) + ", \"checksumOk\": " + Bool(file.checksumOk) +
           "}";
}

// Shared by diff and apply, so both name the sides alike: "a" is the value before, "b" the value
// after.
std::string ChangeObject(const describe::SettingChange& change) {
    return "{\"caption\": " + JsonString(change.label) + ", \"a\": " + JsonString(change.before) +
           ", \"b\": " + JsonString(change.after) + "}";
}

// The items of an array, one a line.
template <typename Item, typename Render>
void PrintArray(std::span<const Item> items, Render render, std::ostream& out) {
    out << '[';
    for (std::size_t k = 0; k < items.size(); ++k) {
        out << (k == 0 ? "\n    " : ",\n    ") << render(items[k]);
    }
    // An empty array stays on one line as []. Otherwise the bracket closes at two spaces, the
    // indent of the top-level keys the arrays belong to.
    out << (items.empty() ? "]" : "\n  ]");
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    // Each branch moves `at` forward, so the loop ends on malformed text too. For the bytes 61 FF
    // C3 A9, 61 goes through Escaped, FF becomes U+FFFD, and C3 A9 is copied as one two-byte
    // character.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sys::Utf8Length(text, at);
        if (length == 0) {
            json += kReplacement;
            // Skips just the one bad byte, so that a valid character right after it is kept.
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
        << ",\n  \"checksumOk\": " << Bool(file.checksumOk) << ",\n  \"settings\": ";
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
    PrintArray(changes, ChangeObject, out);
    out << "\n}\n";
}

void PrintApplyJson(const ApplyJson& apply, std::ostream& out) {
    out << "{\n  \"changed\": " << Bool(apply.changed) << ",\n  \"check\": " << Bool(apply.check)
        << ",\n  \"differences\": ";
    // The explicit span is needed: PrintArray deduces Item from a span, and deduction does not
    // convert a vector.
    PrintArray(std::span(apply.differences), ChangeObject, out);
    // A missing backup is the bare word null, not the string "null", so a reader of the JSON can
    // tell it from a file of that name.
    out << ",\n  \"backup\": " << (apply.backup ? JsonString(*apply.backup) : "null")
        << ",\n  \"status\": " << JsonString(apply.status)
        << ",\n  \"before\": " << JsonString(apply.before)
        << ",\n  \"after\": " << JsonString(apply.after) << "\n}\n";
}

}  // namespace talverk::cli
