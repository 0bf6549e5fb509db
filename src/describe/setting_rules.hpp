#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/config_image.hpp"
#include "image/layout.hpp"

namespace talverk::describe {

// How one line of the description shows a setting and how the words turn back into bits.
struct SettingRule {
    std::string label;
    // Every bit the setting covers, one field per byte.
    std::vector<image::Field> fields;
    std::function<std::string(const image::ConfigImage&)> show;
    // Sets the fields, cleared beforehand, to bits that `show` words as `value`; the other bits of
    // the image (ALT mode among them) stay. Why not, when no bits are worded so.
    std::function<std::optional<std::string>(std::string_view value, image::ConfigImage&)> read;
};

// Every setting in the window's order, then every byte no control edits. The checksum is no
// setting: it follows from the rest.
std::span<const SettingRule> SettingRules();

void ClearFields(const SettingRule& rule, image::ConfigImage& image);

}  // namespace talverk::describe
