#include "describe/sequence_words.hpp"

#include <algorithm>
#include <vector>

#include "keys/key_text.hpp"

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

// The keys whose labels, one after the other, spell `text`; at most `room` of them.
bool SpellKeys(std::string_view text, std::span<const std::string> labels, std::size_t room,
               std::vector<std::uint8_t>& keys) {
    if (text.empty()) {
        return true;
    }
    if (room == 0) {
        return false;
    }
    for (std::size_t key = 1; key < labels.size(); ++key) {
        if (!labels[key].empty() && text.starts_with(labels[key])) {
            keys.push_back(static_cast<std::uint8_t>(key));
            if (SpellKeys(text.substr(labels[key].size()), labels, room - 1, keys)) {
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
    const bool altMode = image::IsOn(image, image::kAltModeBit);
    const auto words = SplitKeysText(value);
    if (!words) {
        return "cannot read the keys \"" + std::string(value) + "\"";
    }
    std::vector<std::string> labels(256);
    for (std::size_t key = 1; key < labels.size(); ++key) {
        // In scan-code mode the end mark is never shown: it ends what is.
        if (altMode || key != keys::kSequenceEndMark) {
            labels[key] = Printable(keys::SequenceKeyText(static_cast<std::uint8_t>(key), altMode));
        }
    }
    std::vector<std::uint8_t> keys;
    if (words->unlabelled.size() > image::kSequenceLength ||
        !SpellKeys(words->labels, labels, image::kSequenceLength - words->unlabelled.size(),
                   keys)) {
        return "no such keys \"" + std::string(value) + "\"";
    }
    keys.insert(keys.end(), words->unlabelled.begin(), words->unlabelled.end());
    // The window pads with 0; a sequence that shows no key but is on starts at its end mark.
    if (keys.empty()) {
        keys.push_back(keys::kSequenceEndMark);
    }
    std::ranges::copy(keys, image::SequenceBytes(image, sequence).begin());
    if (SequenceText(image, sequence) != value) {
        return "no such keys \"" + std::string(value) + "\"";
    }
    return std::nullopt;
}

}  // namespace talverk::describe
