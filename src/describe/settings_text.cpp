/*
 * Turns "Caption: value" text back into an image. ReadSettingsText cuts the text into numbered
 * lines and hands them to TextReader::take, which files each under the index of its rule and stops
 * at the first malformed, unknown or repeated line. Nothing is decoded into the image until finish
 * has seen that every rule has its words. Then readAll runs the rules in table order, twice, and
 * the checksum is computed over the result.
 */
#include "describe/settings_text.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "describe/setting_rules.hpp"
#include "image/checksum.hpp"
#include "image/file_messages.hpp"
#include "sys/hex_text.hpp"
#include "sys/quoted_text.hpp"

namespace talverk::describe {
namespace {

using image::ConfigImage;
using image::Field;

// The value is a view into the caller's text, not a copy, so it must not outlive the
// ReadSettingsText call. The line number is kept for errors found only after all lines are in.
struct Given {
    std::string_view value;
    std::size_t line = 0;
};

// A line of bits the words leave open, "Caption (byte N[, mask 0xMM])".
struct OpenBits {
    Field field;
    Given given;
};

// Byte lines may arrive before the words they belong to, so the words stay empty until their own
// line comes.
struct RuleLines {
    std::optional<Given> words;
    std::vector<OpenBits> open;
};

// Finds the field by building the caption each one would have and comparing it whole. A field of
// byte 18 with mask 0xFF matches only "Caption (byte 18)"; a narrower one needs its mask spelled
// out too.
std::optional<Field> OpenField(const SettingRule& rule, std::string_view label) {
    if (!label.starts_with(rule.label + " (byte ")) {
        return std::nullopt;
    }
    for (Field field : rule.fields) {
        std::string expected = rule.label + " (byte " + std::to_string(field.byte);
        if (field.mask != 0xFF) {
            expected += ", mask " + sys::HexLiteral(field.mask);
        }
        if (label == expected + ")") {
            return field;
        }
    }
    return std::nullopt;
}

// The value holds the bits in place, not shifted down. With mask 0x0F, "0x0C" is accepted, while
// "0x1C" is refused because 0x10 lies outside the mask.
std::optional<std::uint8_t> OpenValue(Field field, std::string_view value) {
    const auto byte = value.size() == 4 && value.starts_with("0x")
                          ? sys::ParseHex(value.substr(2), 0xFF)
                          : std::nullopt;
    if (!byte || (*byte & ~field.mask) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*byte);
}

class TextReader {
  public:
    std::optional<TextError> take(std::string_view line, std::size_t number);
    SettingsFromText finish();

  private:
    std::optional<TextError> record(std::optional<Given>& slot, std::string_view label,
                                    Given given);
    void readAll(ConfigImage& image, std::optional<TextError>& error) const;

    // Keyed by rule index, so iteration follows the rule table whatever the order of the text.
    std::map<std::size_t, RuleLines> lines_;
    // Kept only to notice a second checksum line; its value is not used.
    std::optional<Given> checksum_;
};

TextError GivenTwice(std::string_view label, const Given& first, std::size_t line) {
    return {line, sys::QuotedText(label) + " given twice (first on line " +
                      std::to_string(first.line) + ")"};
}

std::optional<TextError> TextReader::record(std::optional<Given>& slot, std::string_view label,
                                            Given given) {
    if (slot) {
        return GivenTwice(label, *slot, given.line);
    }
    slot = given;
    return std::nullopt;
}

std::optional<TextError> TextReader::take(std::string_view line, std::size_t number) {
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    if (line.empty() || (number == 1 && line == image::kDataChecksumError)) {
        return std::nullopt;
    }
    // The first colon ends the caption, so a value may contain colons. Just one space after it is
    // dropped, because further spaces belong to the value, which is later compared exactly.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return TextError{number, "not a \"setting: value\" line"};
    }
    const std::string_view label = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    if (value.starts_with(' ')) {
        value.remove_prefix(1);
    }
    const Given given{value, number};
    if (label == "Checksum") {
        return record(checksum_, label, given);
    }
    const auto rules = SettingRules();
    for (std::size_t index = 0; index < rules.size(); ++index) {
        if (label == rules[index].label) {
            return record(lines_[index].words, label, given);
        }
        if (const auto field = OpenField(rules[index], label)) {
            auto& open = lines_[index].open;
            // Repeats are sought by byte number alone, whatever the mask.
            const auto twice = std::ranges::find(
                open, field->byte, [](const OpenBits& bits) { return bits.field.byte; });
            if (twice != open.end()) {
                return GivenTwice(label, twice->given, number);
            }
            // Checked on arrival, so readAll can dereference OpenValue without a test of its own.
            if (!OpenValue(*field, value)) {
                return TextError{
                    number, "not a byte \"0xNN\" within mask " + sys::HexLiteral(field->mask) +
                                ": " + sys::QuotedText(value) + " for " + sys::QuotedText(label)};
            }
            open.push_back({*field, given});
            return std::nullopt;
        }
    }
    return TextError{number, "unknown setting " + sys::QuotedText(label)};
}

// Reads each setting, lays its byte lines over the result, then words the image again to see
// whether the text still holds. After an error it goes on with the remaining rules and keeps the
// first error.
void TextReader::readAll(ConfigImage& image, std::optional<TextError>& error) const {
    const auto rules = SettingRules();
    for (const auto& [index, given] : lines_) {
        const SettingRule& rule = rules[index];
        const std::string_view words = given.words->value;
        ClearFields(rule, image);
        const std::optional<std::string> reason = rule.read(words, image);
        for (const OpenBits& bits : given.open) {
            // The masked bits are cleared first because OR can only add: 0x05 from the words and
            // 0x02 from the line would otherwise give 0x07.
            image::Set(image, {bits.field.byte, bits.field.mask}, 0);
            image[bits.field.byte] |= *OpenValue(bits.field, bits.given.value);
        }
        // Words that alone read as other keys, or as none, hold with the byte lines export gives.
        const std::string shown = rule.show(image);
        // A reason from the words is dropped if the final bits show the same words after all.
        // Words that were read without a reason and have no byte lines pass even when they are
        // shown differently.
        if (error || shown == words || (!reason && given.open.empty())) {
            continue;
        }
        const std::string setting = sys::QuotedText(rule.label);
        error = TextError{given.words->line,
                          reason ? *reason + " for " + setting
                                 : sys::QuotedText(words) + " for " + setting +
                                       " disagrees with its byte lines, which give " +
                                       sys::QuotedText(shown)};
    }
}

// The check for missing words must come first, since readAll dereferences them unconditionally. An
// error from the second round still leaves a filled image beside it.
SettingsFromText TextReader::finish() {
    SettingsFromText result;
    const auto rules = SettingRules();
    for (std::size_t index = 0; index < rules.size(); ++index) {
        if (!lines_[index].words) {
            result.error = TextError{0, "missing setting " + sys::QuotedText(rules[index].label)};
            return result;
        }
    }
    // Keys read as characters or as labels by the ALT mode box, which may come later: a first
    // round settles every check box, the second reads every setting in its final context.
    std::optional<TextError> firstRound;
    // Errors of this round are discarded, as they may come only from a context not yet settled.
    readAll(result.image, firstRound);
    readAll(result.image, result.error);
    image::ComputeChecksum(result.image);
    return result;
}

}  // namespace

SettingsFromText ReadSettingsText(std::string_view text) {
    // As Windows editors save UTF-8.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    TextReader reader;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        ++number;
        // Without a final newline, end is npos and the rest of the text is the last line. Blank
        // lines are counted too, so the numbers match an editor's.
        if (auto error = reader.take(text.substr(0, end), number)) {
            return {{}, std::move(error)};
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return reader.finish();
}

}  // namespace talverk::describe
