#pragma once

#include <string>
#include <vector>

#include "image/config_image.hpp"

namespace talverk::describe {

// One setting in words: the window's caption for it and its value as the window shows it.
struct SettingLine {
    std::string label;
    std::string value;

    bool operator==(const SettingLine&) const = default;
};

// Every setting in the window's order, then every byte no control edits, in hexadecimal.
// A value no control can show stays visible, with the window's "Data error" beside it. Bits the
// words leave open (keys after a sequence's end, a switched-off block's positions, a track order
// the window reads as another) follow their setting's line as "Caption (byte N[, mask 0xMM])",
// in hexadecimal, whenever reading the words back would give other bits: nothing is hidden.
std::vector<SettingLine> DescribeSettings(const image::ConfigImage& image);

struct SettingChange {
    std::string label;
    std::string before;
    std::string after;
};

// The settings whose words differ between two images, in the same order, each followed by the
// bytes that differ where either side's words leave them open. Where the words are the same and
// the bytes are not, those bytes alone.
std::vector<SettingChange> DiffSettings(const image::ConfigImage& before,
                                        const image::ConfigImage& after);

}  // namespace talverk::describe
