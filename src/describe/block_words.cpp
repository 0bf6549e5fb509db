/*
 * Turns a block record's format, start and end into one line of words and back. Writing shows the
 * three fields together unless the format is off. Reading cuts the line at its two markers, sets
 * the positions, then finds the format by setting candidates until FormatText words one as given.
 * "Off" is read without touching the image, so the record's fields must have been cleared before.
 */
#include "describe/block_words.hpp"

#include <algorithm>
#include <charconv>

#include "form/control_catalogue.hpp"
#include "image/list_items.hpp"
#include "sys/quoted_text.hpp"

namespace talverk::describe {

using image::ConfigImage;
using image::Field;
using image::Get;

namespace {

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

// Wording the number again and comparing it with the whole text makes the reading strict: "007"
// parses as 7 but is worded "7", so it is refused. It also means that a position the window
// refuses must carry its error note.
std::optional<std::uint8_t> ReadPosition(std::string_view text) {
    std::uint8_t position = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    if (error != std::errc{} || end == text.data() || PositionText(position) != text) {
        return std::nullopt;
    }
    return position;
}

}  // namespace

std::string BlockText(const ConfigImage& image, std::size_t record) {
    // An optional without a value does not equal 0, so a format that matches no item goes on to be
    // shown as a data error, not as "Off".
    if (image::BlockFormatItem(image, record) == 0) {
        return "Off";
    }
    return FormatText(image, record) + ", Start " +
           PositionText(Get(image, image::BlockStartField(record))) + ", End " +
           PositionText(Get(image, image::BlockEndField(record)));
}

Reason ReadBlock(std::size_t record, std::string_view value, ConfigImage& image) {
    if (value == "Off") {
        return std::nullopt;
    }
    const std::size_t start = value.find(", Start ");
    const std::size_t end = value.find(", End ", start == std::string_view::npos ? 0 : start);
    if (start == std::string_view::npos || end == std::string_view::npos) {
        return "not \"Off\" nor \"FORMAT, Start N, End N\": " + sys::QuotedText(value);
    }
    // 8 and 6 are the lengths of the two markers. In "X, Start 3, End 9" they stand at 1 and 10,
    // so the first number is the one character from 9 and the last begins at 16.
    const auto first = ReadPosition(value.substr(start + 8, end - start - 8));
    const auto last = ReadPosition(value.substr(end + 6));
    if (!first || !last) {
        return "no such block position in " + sys::QuotedText(value);
    }
    // The positions are set before the format is known, so a returned reason can leave the image
    // partly changed.
    image::Set(image, image::BlockStartField(record), *first);
    image::Set(image, image::BlockEndField(record), *last);
    // As the window stores its items ("Trade Show" as the reader's 6), else a raw "Data error".
    const std::string_view formatText = value.substr(0, start);
    // Item 0 is off, which is never written with positions, so the trial begins at 1.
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

}  // namespace talverk::describe
