#include "describe/settings_description.hpp"

#include <array>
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

std::string BlockText(const ConfigImage& image, std::size_t record) {
    const auto item = image::BlockFormatItem(image, record);
    if (item == 0) {
        return "Off";
    }
    const std::string format = item ? Item(form::kBlockItems, *item)
                                    : DataError(Get(image, image::BlockFormatField(record)));
    return format + ", Start " + PositionText(Get(image, image::BlockStartField(record))) +
           ", End " + PositionText(Get(image, image::BlockEndField(record)));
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

consteval std::string_view Caption(std::string_view control) {
    return Row(control).caption;
}

SettingLine Line(std::string_view label, std::string value) {
    return {std::string(label), std::move(value)};
}

void DescribeUneditedBytes(const ConfigImage& image, std::vector<SettingLine>& lines) {
    auto byteLine = [&](Field field) {
        std::string label = "Byte " + std::to_string(field.byte);
        if (field.mask != 0xFF) {
            label += " (mask " + sys::HexLiteral(field.mask) + ")";
        }
        lines.push_back({label, sys::HexLiteral(image[field.byte] & field.mask)});
    };
    byteLine(image::kReserved0);
    byteLine(image::kReserved1);
    byteLine(image::kUnedited3);
    byteLine(image::kReserved5);
    for (std::size_t record = 0; record < image::kBlockRecordCount; ++record) {
        byteLine(image::BlockSpareField(record));
    }
    byteLine(image::kReserved91);
    byteLine(image::kUnedited92);
    byteLine(image::kReserved96);
    byteLine(image::kUnedited97);
    lines.push_back({"Bytes 98-125", HexList(image::ReservedTail(image))});
    lines.push_back({"Checksum", sys::HexLiteral(image[image::kChecksumEven.byte]) + " " +
                                     sys::HexLiteral(image[image::kChecksumOdd.byte])});
}

}  // namespace

std::vector<SettingLine> DescribeSettings(const ConfigImage& image) {
    auto check = [&](std::string_view box, Field field) {
        return Line(box, OnOff(image::IsOn(image, field)));
    };
    std::vector<SettingLine> lines{
        Line(Caption("Label1"), Item(form::kEnableTKItems, image::EnabledTKItem(image))),
        Line(Caption("Label5"), Item(form::kRequireTKItems, Get(image, image::kRequiredTK))),
        Line(Caption("Label3"), Item(form::kCRItems, Get(image, image::kCRMode))),
        Line(Caption("ChangCRCodeFrame"),
             HeldKeyText(image, image::kCRCode, FamilyRows<2>("ChangeCRCodeOption"))),
        Line(Caption("TKOutputOrderFrame"), TrackOrderText(image)),
        check(Caption("SSESCheck"), image::kTransmitSSES),
        check(Caption("CAPSCheck"), image::kCapsLock),
        check(Caption("OutputCRCheck"), image::kOutputCR),
        check(Caption("RawDataCheck"), image::kRawDataMode),
        check(Caption("ALTModeCheck"), image::kAltModeBit),
        Line(Caption("Label4"), CountryText(image)),
        Line(Caption("Label2"), Item(form::kKBSpeedItems, image::KBSpeedItem(image))),
        Line(Caption("SetKBConfigFrame"),
             Option(FamilyRows<2>("SetKBConfigOption"), Get(image, image::kKBConfig))),
        check(Caption("BuzzerCheck"), image::kBuzzer),
    };
    for (Sequence sequence : image::kAllSequences) {
        lines.push_back(Line(SettingOf(*kEnableBoxes[static_cast<std::size_t>(sequence)]),
                             SequenceText(image, sequence)));
    }
    lines.push_back(Line(Caption("SendControlFrame"), SendControlText(image)));
    lines.push_back(Line(Caption("FieldOutputOrderFrame"), FieldOrderText(image)));
    lines.push_back(Line(Caption("ExpDateFormatFrame"), Option(FamilyRows<2>("ExpDateFormatOption"),
                                                               image::ExpDateFormatOption(image))));
    lines.push_back(Line(
        Caption("ExpDateSeparatorFrame"),
        HeldKeyText(image, image::kExpDateSeparator, FamilyRows<2>("ExpDateSeparatorOption"))));
    for (std::size_t record = 0; record < image::kBlockRecordCount; ++record) {
        lines.push_back(Line(SettingOf(*kBlockBoxes[record]), BlockText(image, record)));
    }
    DescribeUneditedBytes(image, lines);
    return lines;
}

std::vector<SettingChange> DiffSettings(const ConfigImage& before, const ConfigImage& after) {
    const auto left = DescribeSettings(before);
    const auto right = DescribeSettings(after);
    std::vector<SettingChange> changes;
    // Both images describe the same settings in the same order.
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i].value != right[i].value) {
            changes.push_back({left[i].label, left[i].value, right[i].value});
        }
    }
    return changes;
}

}  // namespace talverk::describe
