/*
 * Lists an image's settings as labels with words, and the differences between two images in the
 * same form. Both walk the rule table and finish with the checksum, which is no rule. Words can
 * leave bits open, so HiddenFields reads a setting's own words back and finds the fields that come
 * out different; those are also given as raw bytes.
 */
#include "describe/settings_description.hpp"

#include <algorithm>

#include "describe/setting_rules.hpp"
#include "sys/hex_text.hpp"

namespace talverk::describe {
namespace {

using image::ConfigImage;
using image::Field;

// Byte 7 with mask 0x0F under the label "X" becomes "X (byte 7, mask 0x0F)"; a whole byte goes
// without the mask.
std::string HiddenLabel(const SettingRule& rule, Field field) {
    std::string label = rule.label + " (byte " + std::to_string(field.byte);
    if (field.mask != 0xFF) {
        label += ", mask " + sys::HexLiteral(field.mask);
    }
    return label + ")";
}

std::string MaskedValue(const ConfigImage& image, Field field) {
    return sys::HexLiteral(image[field.byte] & field.mask);
}

// The fields whose bits the words leave open: reading the words back gives other bits there.
std::vector<Field> HiddenFields(const SettingRule& rule, const ConfigImage& image) {
    // Only the rule's own fields are cleared in the copy; the rest, ALT mode among it, must stay
    // because the words can depend on it. A block that is off but has a start of 5 is worded "Off"
    // and read back as 0, so its start field counts as hidden. A reason returned by read is
    // ignored, as the comparison below judges the bits alone.
    ConfigImage worded = image;
    ClearFields(rule, worded);
    rule.read(rule.show(image), worded);
    std::vector<Field> hidden;
    for (Field field : rule.fields) {
        if ((worded[field.byte] & field.mask) != (image[field.byte] & field.mask)) {
            hidden.push_back(field);
        }
    }
    return hidden;
}

SettingLine ChecksumLine(const ConfigImage& image) {
    return {"Checksum", sys::HexLiteral(image[image::kChecksumEven.byte]) + " " +
                            sys::HexLiteral(image[image::kChecksumOdd.byte])};
}

}  // namespace

std::vector<SettingLine> DescribeSettings(const ConfigImage& image) {
    std::vector<SettingLine> lines;
    for (const SettingRule& rule : SettingRules()) {
        lines.push_back({rule.label, rule.show(image)});
        for (Field field : HiddenFields(rule, image)) {
            lines.push_back({HiddenLabel(rule, field), MaskedValue(image, field)});
        }
    }
    lines.push_back(ChecksumLine(image));
    return lines;
}

std::vector<SettingChange> DiffSettings(const ConfigImage& before, const ConfigImage& after) {
    std::vector<SettingChange> changes;
    for (const SettingRule& rule : SettingRules()) {
        std::string wordsBefore = rule.show(before);
        std::string wordsAfter = rule.show(after);
        // The same words may stand for other bytes (keys in the other key-entry mode): then the
        // bytes tell what changed.
        const bool sameWords = wordsBefore == wordsAfter;
        if (!sameWords) {
            // The strings are moved away here, so sameWords has to be worked out first.
            changes.push_back({rule.label, std::move(wordsBefore), std::move(wordsAfter)});
        }
        const auto hiddenBefore = HiddenFields(rule, before);
        const auto hiddenAfter = HiddenFields(rule, after);
        for (Field field : rule.fields) {
            // Comparing the byte number is enough, since a rule has one field per byte.
            auto holds = [&](const std::vector<Field>& hidden) {
                return std::ranges::any_of(hidden, [&](Field f) { return f.byte == field.byte; });
            };
            const std::string left = MaskedValue(before, field);
            const std::string right = MaskedValue(after, field);
            // Raw bytes are added only where the words cannot tell the change. Two blocks that are
            // off with starts 5 and 7 both read "Off", so the start is reported as 0x05 against
            // 0x07.
            if ((sameWords || holds(hiddenBefore) || holds(hiddenAfter)) && left != right) {
                changes.push_back({HiddenLabel(rule, field), left, right});
            }
        }
    }
    if (const SettingLine left = ChecksumLine(before), right = ChecksumLine(after);
        left.value != right.value) {
        changes.push_back({left.label, left.value, right.value});
    }
    return changes;
}

}  // namespace talverk::describe
