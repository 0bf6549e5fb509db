/*
 * Builds the table that ties each setting's label and image fields to a function that words them
 * and one that reads the words back. Most rules read by trial, looking for bits that their own
 * show function words as given; sequences, block records and raw bytes have parsers instead. A
 * rule's fields must be cleared before it reads. Key texts also depend on the ALT-mode bit, which
 * belongs to another rule, so that bit has to be in the image before they are shown or read.
 */
#include "describe/setting_rules.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "describe/block_words.hpp"
#include "describe/sequence_words.hpp"
#include "describe/word_rules.hpp"
#include "form/control_catalogue.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"
#include "keys/key_text.hpp"
#include "sys/hex_text.hpp"
#include "sys/quoted_text.hpp"

namespace talverk::describe {
namespace {

using form::FamilyRows;
using form::Row;
using image::ConfigImage;
using image::Field;
using image::Get;
using image::Sequence;

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

// The option is used as an index without a range check, so it must lie between 0 and N - 1.
template <std::size_t N>
std::string Option(const std::array<const form::ControlRow*, N>& options, int option) {
    return std::string(options[static_cast<std::size_t>(option)]->caption);
}

// An enable box's caption names its setting and ends in "Enable".
std::string SettingOf(const form::ControlRow& enableBox) {
    // Cutting at the last space keeps captions of several words: "Track A Enable" gives "Track A".
    return std::string(enableBox.caption.substr(0, enableBox.caption.rfind(' ')));
}

// Without a key the option stands alone, with no trailing space.
std::string WithKey(std::string option, std::string key) {
    return key.empty() ? option : option + " " + key;
}

using OptionRows = std::array<const form::ControlRow*, 2>;

// The raw byte goes to KeyText beside its label, so that a nonzero key without a label is still
// named by its byte.
std::string HeldKeyText(const ConfigImage& image, Field field, const OptionRows& options) {
    const std::uint8_t key = Get(image, field);
    const bool altMode = image::IsOn(image, image::kAltModeBit);
    return WithKey(Option(options, image::HeldKeyOption(key)),
                   KeyText(keys::HeldKeyText(key, altMode), key));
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

// While field output is off the slots are left out of the words, whatever they hold.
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

// The key byte is passed on only for the set-key option. The others pass 0, which KeyText never
// notes as a key without a label.
std::string SendControlText(const ConfigImage& image) {
    const int option = image::SendControlOption(image);
    const std::uint8_t key = option == image::kSetKeyOption ? Get(image, image::kOutKey) : 0;
    return WithKey(Option(FamilyRows<3>("SendControlOption"), option),
                   KeyText(keys::SendKeyText(image), key));
}

// A code that matches no item in the list is shown as a data error with its raw value.
std::string CountryText(const ConfigImage& image) {
    const auto item = image::CountryItem(image);
    return item ? Item(form::kCountryItems, *item) : DataError(Get(image, image::kCountryCode));
}

// Bits outside the mask are refused, not dropped, and the byte's other bits are kept. With mask
// 0x0F and an image byte of 0xA5, "0x03" gives 0xA0 | 0x03 = 0xA3, while "0x13" is refused because
// 0x10 lies outside the mask.
Reason ReadMaskedByte(Field field, std::string_view value, ConfigImage& image) {
    const auto byte = ParseByte(value);
    if (!byte || (*byte & ~field.mask) != 0) {
        return "not a byte \"0xNN\" within mask " + sys::HexLiteral(field.mask) + ": " +
               sys::QuotedText(value);
    }
    image[field.byte] = static_cast<std::uint8_t>((image[field.byte] & ~field.mask) | *byte);
    return std::nullopt;
}

// The mask is named only when the field is part of a byte, since the rest of that byte is then not
// covered by this line.
std::string ByteLabel(Field field) {
    std::string label = "Byte " + std::to_string(field.byte);
    if (field.mask != 0xFF) {
        label += " (mask " + sys::HexLiteral(field.mask) + ")";
    }
    return label;
}

// The bits stay at their place in the byte, unshifted, which is how ReadMaskedByte puts them back.
std::string MaskedByteText(const ConfigImage& image, Field field) {
    return sys::HexLiteral(image[field.byte] & field.mask);
}

// One field for each byte, not one for the whole tail, lets a comparison name the single bytes
// that differ.
std::vector<Field> TailFields() {
    std::vector<Field> fields;
    for (std::size_t byte = image::kReservedTailBegin;
         byte < image::kReservedTailBegin + image::kReservedTailLength; ++byte) {
        fields.push_back({byte, 0xFF});
    }
    return fields;
}

// The length is checked before the copy, so a list of the wrong size neither runs past the tail
// nor changes a part of it.
Reason ReadTail(std::string_view value, ConfigImage& image) {
    const auto bytes = ParseHexList(value);
    if (!bytes || bytes->size() != image::kReservedTailLength) {
        return "not " + std::to_string(image::kReservedTailLength) +
               " bytes in hexadecimal: " + sys::QuotedText(value);
    }
    std::ranges::copy(*bytes, image.begin() + image::kReservedTailBegin);
    return std::nullopt;
}

// Each key byte is a field of its own, so that bytes the words do not tell can be reported one by
// one.
std::vector<Field> SequenceFields(Sequence sequence) {
    std::vector<Field> fields;
    for (std::size_t k = 0; k < image::kSequenceLength; ++k) {
        fields.push_back({image::SequenceBase(sequence) + k, 0xFF});
    }
    return fields;
}

// consteval has the caption looked up during compilation, so no search is left for run time.
consteval std::string_view Caption(std::string_view control) {
    return Row(control).caption;
}

// A setting read back by trying the values of its few bits.
SettingRule Worded(std::string_view label, std::vector<Field> fields, Show show) {
    // The reader is added once the rule exists because it needs the rule's fields and show
    // function. It captures copies of both: a reference into this local rule would dangle after
    // the return.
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

// The words are the bits themselves, so reading needs no trial and different values never share
// the same words.
SettingRule UneditedByte(Field field) {
    return {ByteLabel(field),
            {field},
            [field](const ConfigImage& i) { return MaskedByteText(i, field); },
            [field](std::string_view value, ConfigImage& i) {
                return ReadMaskedByte(field, value, i);
            }};
}

// The order of this vector is the order in which descriptions and comparisons list the settings,
// so moving a rule moves its line.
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
    // The sequence's value is the index into kEnableBoxes, so that array must keep the order of
    // the enumeration. These rules come after the ALT-mode check box, so reading the settings in
    // table order has the key-entry mode set before any sequence is spelled.
    for (Sequence sequence : image::kAllSequences) {
        rules.push_back({SettingOf(*kEnableBoxes[static_cast<std::size_t>(sequence)]),
                         SequenceFields(sequence),
                         [sequence](const ConfigImage& i) { return SequenceText(i, sequence); },
                         [sequence](std::string_view value, ConfigImage& i) {
                             return ReadSequence(sequence, value, i);
                         }});
    }
    rules.push_back(Worded(Caption("SendControlFrame"), {image::kOutKey}, SendControlText));
    // The slots and the on/off bit are joined into one mask because a rule holds one field per
    // byte. Only the byte of kFieldOrder is named, so both must lie in the same byte.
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
    // The record's spare byte is not among these fields, because BlockText does not word it; it
    // gets a raw line further down.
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
    // These finish the block records: with the spare byte shown raw, a change in it is not lost
    // from the description.
    for (std::size_t record = 0; record < image::kBlockRecordCount; ++record) {
        rules.push_back(UneditedByte(image::BlockSpareField(record)));
    }
    for (Field field :
         {image::kReserved91, image::kUnedited92, image::kReserved96, image::kUnedited97}) {
        rules.push_back(UneditedByte(field));
    }
    // The label is fixed text while the fields follow the kReservedTail constants, so a change to
    // those needs a change here too.
    rules.push_back({"Bytes 98-125", TailFields(),
                     [](const ConfigImage& i) { return HexList(image::ReservedTail(i)); },
                     ReadTail});
    return rules;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the span stays valid
// for callers that keep it.
std::span<const SettingRule> SettingRules() {
    static const std::vector<SettingRule> rules = MakeRules();
    return rules;
}

// Has to run before a rule's read: for "Off", a sequence or block reader returns without writing,
// and the old bytes would stay behind.
void ClearFields(const SettingRule& rule, ConfigImage& image) {
    for (Field field : rule.fields) {
        image::Set(image, field, 0);
    }
}

}  // namespace talverk::describe
