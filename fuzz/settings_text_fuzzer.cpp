// Any text given to import: whatever it accepts, the text export writes for the result reads back
// to the same bytes, so a settings file passed through text by hand never changes on the way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "describe/settings_description.hpp"
#include "describe/settings_text.hpp"
#include "fuzz_check.hpp"

namespace {

std::string ExportedText(const talverk::image::ConfigImage& image) {
    std::string text;
    for (const auto& line : talverk::describe::DescribeSettings(image)) {
        text += line.label + ": " + line.value + '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using talverk::describe::ReadSettingsText;
    using talverk::fuzzing::Require;

    const auto accepted =
        ReadSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (accepted.error) {
        return 0;
    }
    const auto again = ReadSettingsText(ExportedText(accepted.image));
    Require(!again.error, "the text of an accepted image is accepted");
    Require(again.image == accepted.image, "the text of an accepted image reads back to its bytes");
    return 0;
}
