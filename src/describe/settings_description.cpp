#include "describe/settings_description.hpp"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "form/control_catalogue.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"
#include "keys/alt_mode_text.hpp"
#include "keys/scan_code_table.hpp"
#include "keys/single_key_label.hpp"

namespace talverk::describe {
namespace {

using image::ConfigImage;
using image::Field;
using image::Get;
using image::Sequence;

constexpr std::string_view kNone = "(none)";
constexpr std::uint8_t kEndMark = 0x0E;

std::string Hex(std::uint8_t value) {
    std::array<char, 5> text{};
    std::snprintf(text.data(), text.size(), "0x%02X", value);
    return text.data();
}

std::string HexList(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += Hex(byte).substr(2);
    }
    return text;
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

std::string DataError(std::uint8_t value) {
    return Hex(value) + " Data error";
}

template <std::size_t N>
std::string Item(const std::array<std::string_view, N>& items, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= N || items[item].empty()) {
        return std::string(kNone);
    }
    return std::string(items[item]);
}

// A key box may show nothing for a byte it has no label for; say which bytes those are.
std::string WithUnlabelled(std::string text, std::span<const std::uint8_t> unlabelled) {
    if (unlabelled.empty()) {
        return text;
    }
    if (!text.empty()) {
        text += ' ';
    }
    return text + "(no key label: " + HexList(unlabelled) + ")";
}

std::string ScanKeyText(std::string label, std::uint8_t byte) {
    return label.empty() ? WithUnlabelled({}, std::array{byte}) : label;
}

// ALT-mode codes below the space have no glyph, so they are written as the digits typed.
std::string AltText(std::uint8_t code) {
    if (code < 0x20 || code == 0x7F) {
        return "<" + std::to_string(code) + ">";
    }
    return keys::AltModeCharacter(code);
}

std::string SingleKeyText(std::uint8_t byte, bool altMode) {
    return altMode ? AltText(byte) : ScanKeyText(keys::SingleKeyLabel(byte), byte);
}

std::string ChangeOption(std::uint8_t byte, bool altMode, std::string_view unset) {
    return byte == 0 ? std::string(unset) : "Change " + SingleKeyText(byte, altMode);
}

std::string SequenceText(const ConfigImage& image, Sequence sequence, bool altMode) {
    const auto bytes = image::SequenceBytes(image, sequence);
    if (bytes[0] == 0) {
        return "Off";
    }
    std::string text;
    std::vector<std::uint8_t> unlabelled;
    for (std::uint8_t byte : bytes) {
        if (altMode) {
            text += byte == 0 ? std::string() : AltText(byte);
            continue;
        }
        if (byte == kEndMark) {
            break;  // the window cuts a sequence at its end mark
        }
        const std::string label = keys::ScanCodeLabel(byte);
        if (byte != 0 && label.empty()) {
            unlabelled.push_back(byte);
        }
        text += label;
    }
    return WithUnlabelled(text, unlabelled);
}

std::string TrackOrderText(const ConfigImage& image) {
    const int first = Get(image, image::TrackOrderSlot(0));
    const int second = Get(image, image::TrackOrderSlot(1));
    const int third = Get(image, image::TrackOrderSlot(2));
    const bool allBlank = first == 0 && second == 0 && third == 0;
    const int shownFirst = first == 0 ? 1 : first;
    const int shownSecond = first == 0 && second == 0 ? 2 : second;
    // An empty second list empties the third one.
    const int shownThird = allBlank ? 3 : (shownSecond == 0 ? 0 : third);
    return Item(form::kTKOrderItems, shownFirst) + ", " + Item(form::kTKOrderItems, shownSecond) +
           ", " + Item(form::kTKOrderItems, shownThird);
}

std::string FieldOrderText(const ConfigImage& image) {
    if (!image::IsOn(image, image::kFieldOutput)) {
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
    const bool valid = position >= image::kBlockPositionMin && position <= image::kBlockPositionMax;
    return std::to_string(position) + (valid ? "" : " (Input data error)");
}

std::string BlockText(const ConfigImage& image, std::size_t record) {
    const auto item = image::BlockFormatItem(image, record);
    std::string format;
    if (!item) {
        format = DataError(Get(image, image::BlockFormatField(record)));
    } else if (*item == 0) {
        return "Off";
    } else {
        format = Item(form::kBlockItems, *item);
    }
    return format + ", Start " + PositionText(Get(image, image::BlockStartField(record))) +
           ", End " + PositionText(Get(image, image::BlockEndField(record)));
}

std::string BlockLabel(std::size_t record) {
    return "TK" + std::to_string(record / 3 + 1) + " Block " + static_cast<char>('A' + record % 3);
}

std::string SendControlText(const ConfigImage& image) {
    const std::uint8_t key = Get(image, image::kOutKey);
    if (key == image::kOutKeyDisable) {
        return "Disable";
    }
    if (key == image::kOutKeyAnyKey) {
        return "Any Key";
    }
    return "Set Key " + ScanKeyText(keys::ScanCodeLabel(key), key);
}

std::string CountryText(const ConfigImage& image) {
    const auto item = image::CountryItem(image);
    return item ? Item(form::kCountryItems, *item) : DataError(Get(image, image::kCountryCode));
}

void DescribeUneditedBytes(const ConfigImage& image, std::vector<SettingLine>& lines) {
    auto byteLine = [&](Field field) {
        std::string label = "Byte " + std::to_string(field.byte);
        if (field.mask != 0xFF) {
            label += " (mask " + Hex(field.mask) + ")";
        }
        lines.push_back({label, Hex(image[field.byte] & field.mask)});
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
    lines.push_back({"Checksum", Hex(image[image::kChecksumEven.byte]) + " " +
                                     Hex(image[image::kChecksumOdd.byte])});
}

}  // namespace

std::vector<SettingLine> DescribeSettings(const ConfigImage& image) {
    const bool altMode = image::IsOn(image, image::kAltModeBit);
    std::vector<SettingLine> lines{
        {"Set Enable Tracks", Item(form::kEnableTKItems, image::EnabledTKItem(image))},
        {"Set Require Tracks", Item(form::kRequireTKItems, Get(image, image::kRequiredTK))},
        {"Carriage Return", Item(form::kCRItems, Get(image, image::kCRMode))},
        {"Change Carriage Return Code",
         ChangeOption(Get(image, image::kCRCode), altMode, "Default Setting")},
        {"Track Output Order", TrackOrderText(image)},
        {"Transmit SS/ES", OnOff(image::IsOn(image, image::kTransmitSSES))},
        {"Caps Lock", OnOff(image::IsOn(image, image::kCapsLock))},
        {"Output CR If Read Nothing", OnOff(image::IsOn(image, image::kOutputCR))},
        {"Raw Data Output", OnOff(image::IsOn(image, image::kRawDataMode))},
        {"ALT Mode", OnOff(altMode)},
        {"Set Keyboard Country", CountryText(image)},
        {"Set Transmit Speed", Item(form::kKBSpeedItems, image::KBSpeedItem(image))},
        {"Set Keyboard Configuration", image::IsOn(image, image::kKBConfig)
                                           ? "Specific Configuration"
                                           : "Standard Configuration"},
        {"Buzzer", OnOff(image::IsOn(image, image::kBuzzer))},
    };
    for (std::size_t track = 0; track < 3; ++track) {
        lines.push_back({"TK" + std::to_string(track + 1) + " Prefix",
                         SequenceText(image, image::PrefixTK(track), altMode)});
    }
    for (std::size_t track = 0; track < 3; ++track) {
        lines.push_back({"TK" + std::to_string(track + 1) + " Suffix",
                         SequenceText(image, image::SuffixTK(track), altMode)});
    }
    lines.push_back({"Preamble", SequenceText(image, Sequence::kPreamble, altMode)});
    lines.push_back({"Postamble", SequenceText(image, Sequence::kPostamble, altMode)});
    lines.push_back({"Send Control", SendControlText(image)});
    lines.push_back({"Field Output Order", FieldOrderText(image)});
    lines.push_back(
        {"Exp Date Format", image::IsOn(image, image::kExpDateFormat) ? "MMYY" : "YYMM"});
    lines.push_back({"Exp Date Separator",
                     ChangeOption(Get(image, image::kExpDateSeparator), altMode, "Disable")});
    for (std::size_t record = 0; record < image::kBlockRecordCount; ++record) {
        lines.push_back({BlockLabel(record), BlockText(image, record)});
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
