#include "describe/sequence_words.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "keys/key_text.hpp"
#include "sys/quoted_text.hpp"

namespace talverk::describe {

using image::ConfigImage;
using image::Sequence;

namespace {

// ALT-mode codes below the space have no glyph, so they are written as the digits typed.
std::string Printable(std::string_view text) {
    std::string printable;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        printable +=
            code < 0x20 || code == 0x7F ? "<" + std::to_string(code) + ">" : std::string(1, c);
    }
    return printable;
}

// A key box shows nothing for a key it has no label for; say which keys those are.
std::string KeysText(std::string_view text, std::span<const std::uint8_t> unlabelled) {
    std::string shown = Printable(text);
    if (unlabelled.empty()) {
        return shown;
    }
    return shown + (shown.empty() ? "" : " ") + "(no key label: " + HexList(unlabelled) + ")";
}

// Splits "A (no key label: 27 5B)" into its labels and the keys noted after them.
struct KeysWords {
    std::string_view labels;
    std::vector<std::uint8_t> unlabelled;
};

std::optional<KeysWords> SplitKeysText(std::string_view text) {
    constexpr std::string_view kNote = "(no key label: ";
    const std::size_t note = text.rfind(kNote);
    if (note == std::string_view::npos || !text.ends_with(')')) {
        return KeysWords{text, {}};
    }
    auto keys =
        ParseHexList(text.substr(note + kNote.size(), text.size() - 1 - note - kNote.size()));
    if (!keys || keys->empty()) {
        return std::nullopt;
    }
    const std::string_view labels = text.substr(0, note == 0 ? 0 : note - 1);
    return KeysWords{labels, std::move(*keys)};
}

// Every key's text in one key-entry mode, and the keys to try first when spelling: longer texts
// before shorter ones, so that "[ENT]" is the Enter key, not "[" and four more keys.
struct KeyLabels {
    std::vector<std::string> texts;
    std::vector<std::uint8_t> order;
};

KeyLabels MakeKeyLabels(bool altMode) {
    KeyLabels labels{std::vector<std::string>(256), {}};
    for (std::size_t key = 1; key < labels.texts.size(); ++key) {
        // In scan-code mode the end mark is never shown: it ends what is.
        if (altMode || key != keys::kSequenceEndMark) {
            labels.texts[key] =
                Printable(keys::SequenceKeyText(static_cast<std::uint8_t>(key), altMode));
        }
        if (!labels.texts[key].empty()) {
            labels.order.push_back(static_cast<std::uint8_t>(key));
        }
    }
    std::ranges::stable_sort(labels.order, std::ranges::greater{},
                             [&](std::uint8_t key) { return labels.texts[key].size(); });
    return labels;
}

const KeyLabels& Labels(bool altMode) {
    static const std::array<KeyLabels, 2> labels{MakeKeyLabels(false), MakeKeyLabels(true)};
    return labels[altMode ? 1 : 0];
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A scan-code label in brackets ("[ENT]", "[A]") is one key: "[" before a letter or digit starts
// such a label, never the left-bracket key. The first bracketed word that names no key, if any.
std::optional<std::string_view> UnknownKeyLabel(std::string_view text, const KeyLabels& labels) {
    for (std::size_t at = text.find('['); at != std::string_view::npos;
         at = text.find('[', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && IsAsciiLetterOrDigit(text[end])) {
            ++end;
        }
        if (end == at + 1) {
            continue;
        }
        if (end < text.size() && text[end] == ']') {
            ++end;
        }
        const std::string_view word = text.substr(at, end - at);
        if (std::ranges::find(labels.texts, word) == labels.texts.end()) {
            return word;
        }
    }
    return std::nullopt;
}

// The keys whose labels, one after the other, spell `text`; at most `room` of them.
bool SpellKeys(std::string_view text, const KeyLabels& labels, std::size_t room,
               std::vector<std::uint8_t>& keys) {
    if (text.empty()) {
        return true;
    }
    if (room == 0) {
        return false;
    }
    for (std::uint8_t key : labels.order) {
        const std::string& label = labels.texts[key];
        if (text.starts_with(label)) {
            keys.push_back(key);
            if (SpellKeys(text.substr(label.size()), labels, room - 1, keys)) {
                return true;
            }
            keys.pop_back();
        }
    }
    return false;
}

}  // namespace

std::string KeyText(std::string_view text, std::uint8_t key) {
    return text.empty() && key != 0 ? KeysText(text, std::array{key}) : KeysText(text, {});
}

std::string SequenceText(const ConfigImage& image, Sequence sequence) {
    if (!image::SequenceOn(image, sequence)) {
        return "Off";
    }
    const bool altMode = image::IsOn(image, image::kAltModeBit);
    const auto shown = keys::ShownKeys(image::SequenceBytes(image, sequence), altMode);
    std::vector<std::uint8_t> unlabelled;
    for (std::uint8_t key : shown) {
        if (key != 0 && keys::SequenceKeyText(key, altMode).empty()) {
            unlabelled.push_back(key);
        }
    }
    return KeysText(keys::SequenceText(shown, altMode), unlabelled);
}

Reason ReadSequence(Sequence sequence, std::string_view value, ConfigImage& image) {
    if (value == "Off") {
        return std::nullopt;
    }
    if (value.empty()) {
        return "no keys (write Off for none)";
    }
    const bool altMode = image::IsOn(image, image::kAltModeBit);
    const auto words = SplitKeysText(value);
    if (!words) {
        return "cannot read the keys " + sys::QuotedText(value);
    }
    const KeyLabels& labels = Labels(altMode);
    if (const auto unknown = altMode ? std::nullopt : UnknownKeyLabel(words->labels, labels)) {
        return "unknown key label " + sys::QuotedText(*unknown);
    }
    std::vector<std::uint8_t> keys;
    if (words->unlabelled.size() > image::kSequenceLength ||
        !SpellKeys(words->labels, labels, image::kSequenceLength - words->unlabelled.size(),
                   keys)) {
        return "no such keys " + sys::QuotedText(value);
    }
    keys.insert(keys.end(), words->unlabelled.begin(), words->unlabelled.end());
    // The window pads with 0.
    std::ranges::copy(keys, image::SequenceBytes(image, sequence).begin());
    if (SequenceText(image, sequence) != value) {
        return "no such keys " + sys::QuotedText(value);
    }
    return std::nullopt;
}

}  // namespace talverk::describe
