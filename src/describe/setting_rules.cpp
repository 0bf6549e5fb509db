#include "describe/setting_rules.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "form/control_catalogue.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"
#include "keys/key_text.hpp"
#include "sys/hex_text.hpp"

namespace talverk::describe {
namespace {

using form::FamilyRows;
using form::Row;
using image::ConfigImage;
using image::Field;
using image::Get;
using image::Sequence;

constexpr std::string_view kNone = "(none)";

std::string HexList(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += sys::HexText(byte);
    }
    return text;
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

std::string DataError(std::uint8_t value) {
    return sys::HexLiteral(value) + " " + std::string(image::kDataError);
}

template <std::size_t N>
std::string Item(const std::array<std::string_view, N>& items, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= N || items[item].empty()) {
        return std::string(kNone);
    }
    return std::string(items[item]);
}

template <std::size_t N>
std::string Option(const std::array<const form::ControlRow*, N>& options, int option) {
    return std::string(options[static_cast<std::size_t>(option)]->caption);
}

// An enable box's caption names its setting and ends in "Enable".
std::string SettingOf(const form::ControlRow& enableBox) {
    return std::string(enableBox.caption.substr(0, enableBox.caption.rfind(' ')));
}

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

std::string KeyText(std::string_view text, std::uint8_t key) {
    return text.empty() && key != 0 ? KeysText(text, std::array{key}) : KeysText(text, {});
}

std::string WithKey(std::string option, std::string key) {
    return key.empty() ? option : option + " " + key;
}

using OptionRows = std::array<const form::ControlRow*, 2>;

std::string HeldKeyText(const ConfigImage& image, Field field, const OptionRows& options) {
    const std::uint8_t key = Get(image, field);
    const bool altMode = image::IsOn(image, image::kAltModeBit);
    return WithKey(Option(options, image::HeldKeyOption(key)),
                   KeyText(keys::HeldKeyText(key, altMode), key));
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

// The enable box of each sequence, in image order.
constexpr std::array<const form::ControlRow*, image::kSequenceCount> kEnableBoxes{
    &Row("PrefixCheck", 0), &Row("PrefixCheck", 1), &Row("PrefixCheck", 2), &Row("SuffixCheck", 0),
    &Row("SuffixCheck", 1), &Row("SuffixCheck", 2), &Row("PreambleCheck"),  &Row("PostambleCheck")};
// And of each block record.
constexpr auto kBlockBoxes = FamilyRows<image::kBlockRecordCount>("BlockOutputOrderCheck");

std::string TrackOrderText(const ConfigImage& image) {
    std::string text;
    for (int item : image::TrackOrderItems(image)) {
        text += (text.empty() ? "" : ", ") + Item(form::kTKOrderItems, item);
    }
    return text;
}

std::string FieldOrderText(const ConfigImage& image) {
    if (!image::FieldOutputOn(image)) {
        return "Off";
    }
    std::string text;
    for (std::size_t slot = 0; slot < image::kOrderSlotCount; ++slot) {
        text += (slot == 0 ? "" : ", ") +
                Item(form::kFieldOrderItems, Get(image, image::FieldOrderSlot(slot)));
    }
    return text;
}

std::string PositionText(std::uint8_t position) {
    return std::to_string(position) + (image::IsBlockPosition(position)
                                           ? ""
                                           : " (" + std::string(image::kInputDataError) + ")");
}

std::string FormatText(const ConfigImage& image, std::size_t record) {
    const auto item = image::BlockFormatItem(image, record);
    return item ? Item(form::kBlockItems, *item)
                : DataError(Get(image, image::BlockFormatField(record)));
}

std::string BlockText(const ConfigImage& image, std::size_t record) {
    if (image::BlockFormatItem(image, record) == 0) {
        return "Off";
    }
    return FormatText(image, record) + ", Start " +
           PositionText(Get(image, image::BlockStartField(record))) + ", End " +
           PositionText(Get(image, image::BlockEndField(record)));
}

std::string SendControlText(const ConfigImage& image) {
    const int option = image::SendControlOption(image);
    const std::uint8_t key = option == image::kSetKeyOption ? Get(image, image::kOutKey) : 0;
    return WithKey(Option(FamilyRows<3>("SendControlOption"), option),
                   KeyText(keys::SendKeyText(image), key));
}

std::string CountryText(const ConfigImage& image) {
    const auto item = image::CountryItem(image);
    return item ? Item(form::kCountryItems, *item) : DataError(Get(image, image::kCountryCode));
}

using Reason = std::optional<std::string>;
using Show = std::function<std::string(const ConfigImage&)>;

std::string NoSuchItem(std::string_view value) {
    return "no such item \"" + std::string(value) + "\"";
}

// The inverse of a rule over a few bits: the first of their values that the rule words so. Lists,
// options, check boxes and single keys are all worded this way, so their captions and items are
// read through the very tables that word them.
Reason ReadByTrial(std::span<const Field> fields, const Show& show, std::string_view value,
                   ConfigImage& image) {
    std::vector<Field> bits;
    for (Field field : fields) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((field.mask >> bit & 1) != 0) {
                bits.push_back({field.byte, static_cast<std::uint8_t>(1 << bit)});
            }
        }
    }
    for (unsigned trial = 0; trial < 1U << bits.size(); ++trial) {
        for (std::size_t k = 0; k < bits.size(); ++k) {
            image::Set(image, bits[k], static_cast<std::uint8_t>(trial >> k & 1));
        }
        if (show(image) == value) {
            return std::nullopt;
        }
    }
    for (Field bit : bits) {
        image::Set(image, bit, 0);
    }
    return NoSuchItem(value);
}

std::optional<std::uint8_t> ParseByte(std::string_view text) {
    if (!text.starts_with("0x") && !text.starts_with("0X")) {
        return std::nullopt;
    }
    const auto value = sys::ParseHex(text.substr(2), 0xFF);
    return value && text.size() == 4 ? std::optional(static_cast<std::uint8_t>(*value))
                                     : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ParseHexList(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    while (!text.empty()) {
        const auto value = sys::ParseHex(text.substr(0, 2), 0xFF);
        if (!value || text.size() < 2 || (text.size() > 2 && text[2] != ' ')) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
        text.remove_prefix(std::min<std::size_t>(text.size(), 3));
    }
    return bytes;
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

std::optional<std::uint8_t> ReadPosition(std::string_view text) {
    std::uint8_t position = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    if (error != std::errc{} || end == text.data() || PositionText(position) != text) {
        return std::nullopt;
    }
    return position;
}

Reason ReadBlock(std::size_t record, std::string_view value, ConfigImage& image) {
    if (value == "Off") {
        return std::nullopt;
    }
    const std::size_t start = value.find(", Start ");
    const std::size_t end = value.find(", End ", start == std::string_view::npos ? 0 : start);
    if (start == std::string_view::npos || end == std::string_view::npos) {
        return "not \"Off\" nor \"FORMAT, Start N, End N\": \"" + std::string(value) + "\"";
    }
    const auto first = ReadPosition(value.substr(start + 8, end - start - 8));
    const auto last = ReadPosition(value.substr(end + 6));
    if (!first || !last) {
        return "no such block position in \"" + std::string(value) + "\"";
    }
    image::Set(image, image::BlockStartField(record), *first);
    image::Set(image, image::BlockEndField(record), *last);
    // As the window stores its items ("Trade Show" as the reader's 6), else a raw "Data error".
    const std::string_view formatText = value.substr(0, start);
    for (int item = 1; item < image::kBlockFormatItemCount; ++item) {
        image::SetBlockFormatItem(image, record, item);
        if (FormatText(image, record) == formatText) {
            return std::nullopt;
        }
    }
    const std::array format{image::BlockFormatField(record)};
    if (ReadByTrial(
            format, [record](const ConfigImage& i) { return FormatText(i, record); }, formatText,
            image) ||
        Get(image, format[0]) == 0) {
        return NoSuchItem(formatText);
    }
    return std::nullopt;
}

Reason ReadMaskedByte(Field field, std::string_view value, ConfigImage& image) {
    const auto byte = ParseByte(value);
    if (!byte || (*byte & ~field.mask) != 0) {
        return "not a byte \"0xNN\" within mask " + sys::HexLiteral(field.mask) + ": \"" +
               std::string(value) + "\"";
    }
    image[field.byte] = static_cast<std::uint8_t>((image[field.byte] & ~field.mask) | *byte);
    return std::nullopt;
}

std::string ByteLabel(Field field) {
    std::string label = "Byte " + std::to_string(field.byte);
    if (field.mask != 0xFF) {
        label += " (mask " + sys::HexLiteral(field.mask) + ")";
    }
    return label;
}

std::string MaskedByteText(const ConfigImage& image, Field field) {
    return sys::HexLiteral(image[field.byte] & field.mask);
}

std::vector<Field> TailFields() {
    std::vector<Field> fields;
    for (std::size_t byte = image::kReservedTailBegin;
         byte < image::kReservedTailBegin + image::kReservedTailLength; ++byte) {
        fields.push_back({byte, 0xFF});
    }
    return fields;
}

Reason ReadTail(std::string_view value, ConfigImage& image) {
    const auto bytes = ParseHexList(value);
    if (!bytes || bytes->size() != image::kReservedTailLength) {
        return "not " + std::to_string(image::kReservedTailLength) + " bytes in hexadecimal: \"" +
               std::string(value) + "\"";
    }
    std::ranges::copy(*bytes, image.begin() + image::kReservedTailBegin);
    return std::nullopt;
}

std::vector<Field> SequenceFields(Sequence sequence) {
    std::vector<Field> fields;
    for (std::size_t k = 0; k < image::kSequenceLength; ++k) {
        fields.push_back({image::SequenceBase(sequence) + k, 0xFF});
    }
    return fields;
}

consteval std::string_view Caption(std::string_view control) {
    return Row(control).caption;
}

// A setting read back by trying the values of its few bits.
SettingRule Worded(std::string_view label, std::vector<Field> fields, Show show) {
    SettingRule rule{std::string(label), std::move(fields), std::move(show), {}};
    rule.read = [fields = rule.fields, show = rule.show](std::string_view value,
                                                         ConfigImage& image) {
        return ReadByTrial(fields, show, value, image);
    };
    return rule;
}

SettingRule CheckBox(std::string_view label, Field field) {
    return Worded(label, {field},
                  [field](const ConfigImage& i) { return OnOff(image::IsOn(i, field)); });
}

SettingRule UneditedByte(Field field) {
    return {ByteLabel(field),
            {field},
            [field](const ConfigImage& i) { return MaskedByteText(i, field); },
            [field](std::string_view value, ConfigImage& i) {
                return ReadMaskedByte(field, value, i);
            }};
}

std::vector<SettingRule> MakeRules() {
    std::vector<SettingRule> rules{
        Worded(Caption("Label1"), {image::kEnabledTK},
               [](const ConfigImage& i) {
                   return Item(form::kEnableTKItems, image::EnabledTKItem(i));
               }),
        Worded(Caption("Label5"), {image::kRequiredTK},
               [](const ConfigImage& i) {
                   return Item(form::kRequireTKItems, Get(i, image::kRequiredTK));
               }),
        Worded(Caption("Label3"), {image::kCRMode},
               [](const ConfigImage& i) { return Item(form::kCRItems, Get(i, image::kCRMode)); }),
        Worded(Caption("ChangCRCodeFrame"), {image::kCRCode},
               [](const ConfigImage& i) {
                   return HeldKeyText(i, image::kCRCode, FamilyRows<2>("ChangeCRCodeOption"));
               }),
        Worded(Caption("TKOutputOrderFrame"), {image::kTrackOrder}, TrackOrderText),
        CheckBox(Caption("SSESCheck"), image::kTransmitSSES),
        CheckBox(Caption("CAPSCheck"), image::kCapsLock),
        CheckBox(Caption("OutputCRCheck"), image::kOutputCR),
        CheckBox(Caption("RawDataCheck"), image::kRawDataMode),
        CheckBox(Caption("ALTModeCheck"), image::kAltModeBit),
        Worded(Caption("Label4"), {image::kCountryCode}, CountryText),
        Worded(
            Caption("Label2"), {image::kKBSpeed},
            [](const ConfigImage& i) { return Item(form::kKBSpeedItems, image::KBSpeedItem(i)); }),
        Worded(Caption("SetKBConfigFrame"), {image::kKBConfig},
               [](const ConfigImage& i) {
                   return Option(FamilyRows<2>("SetKBConfigOption"), Get(i, image::kKBConfig));
               }),
        CheckBox(Caption("BuzzerCheck"), image::kBuzzer),
    };
    for (Sequence sequence : image::kAllSequences) {
        rules.push_back({SettingOf(*kEnableBoxes[static_cast<std::size_t>(sequence)]),
                         SequenceFields(sequence),
                         [sequence](const ConfigImage& i) { return SequenceText(i, sequence); },
                         [sequence](std::string_view value, ConfigImage& i) {
                             return ReadSequence(sequence, value, i);
                         }});
    }
    rules.push_back(Worded(Caption("SendControlFrame"), {image::kOutKey}, SendControlText));
    rules.push_back(
        Worded(Caption("FieldOutputOrderFrame"),
               {{image::kFieldOrder.byte, image::kFieldOrder.mask | image::kFieldOutput.mask}},
               FieldOrderText));
    rules.push_back(
        Worded(Caption("ExpDateFormatFrame"), {image::kExpDateFormat}, [](const ConfigImage& i) {
            return Option(FamilyRows<2>("ExpDateFormatOption"), image::ExpDateFormatOption(i));
        }));
    rules.push_back(Worded(Caption("ExpDateSeparatorFrame"), {image::kExpDateSeparator},
                           [](const ConfigImage& i) {
                               return HeldKeyText(i, image::kExpDateSeparator,
                                                  FamilyRows<2>("ExpDateSeparatorOption"));
                           }));
    for (std::size_t record = 0; record < image::kBlockRecordCount; ++record) {
        rules.push_back({SettingOf(*kBlockBoxes[record]),
                         {image::BlockFormatField(record), image::BlockStartField(record),
                          image::BlockEndField(record)},
                         [record](const ConfigImage& i) { return BlockText(i, record); },
                         [record](std::string_view value, ConfigImage& i) {
                             return ReadBlock(record, value, i);
                         }});
    }
    for (Field field :
         {image::kReserved0, image::kReserved1, image::kUnedited3, image::kReserved5}) {
        rules.push_back(UneditedByte(field));
    }
    for (std::size_t record = 0; record < image::kBlockRecordCount; ++record) {
        rules.push_back(UneditedByte(image::BlockSpareField(record)));
    }
    for (Field field :
         {image::kReserved91, image::kUnedited92, image::kReserved96, image::kUnedited97}) {
        rules.push_back(UneditedByte(field));
    }
    rules.push_back({"Bytes 98-125", TailFields(),
                     [](const ConfigImage& i) { return HexList(image::ReservedTail(i)); },
                     ReadTail});
    return rules;
}

}  // namespace

std::span<const SettingRule> SettingRules() {
    static const std::vector<SettingRule> rules = MakeRules();
    return rules;
}

void ClearFields(const SettingRule& rule, ConfigImage& image) {
    for (Field field : rule.fields) {
        image::Set(image, field, 0);
    }
}

}  // namespace talverk::describe
