// `show` against the window: every settings file the tests and the fuzzer keep is described and
// loaded into a freshly started window, and each line must read as the window shows that setting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "describe/settings_description.hpp"
#include "editor/window_harness.hpp"
#include "image/checksum.hpp"
#include "image/settings_file.hpp"
#include "kept_settings_files.hpp"

namespace talverk::describe {
namespace {

namespace fs = std::filesystem;

// The window's controls read back in the description's words: "(none)" for a list showing no
// item, "On"/"Off" for a box, "Off" for a setting whose enable box is clear, control characters
// of ALT mode as their codes in angle brackets.
std::string Item(const form::DropDownList& list) {
    const int at = list.position();
    if (at == form::kNoPosition || list.items()[static_cast<std::size_t>(at)].empty()) {
        return "(none)";
    }
    return list.items()[static_cast<std::size_t>(at)];
}

std::string Items(const auto& lists) {
    std::string text;
    for (const form::DropDownList& list : lists) {
        text += (text.empty() ? "" : ", ") + Item(list);
    }
    return text;
}

std::string OnOff(const form::CheckBox& box) {
    return box.checked() ? "On" : "Off";
}

std::string Selected(const form::OptionGroup& group) {
    return group[static_cast<std::size_t>(group.selected())].caption();
}

std::string KeyText(const form::KeyBox& box) {
    std::string text;
    for (char c : box.text()) {
        const auto code = static_cast<unsigned char>(c);
        text += code < 0x20 || code == 0x7F ? "<" + std::to_string(code) + ">" : std::string(1, c);
    }
    return text;
}

std::string OptionWithKey(const form::OptionGroup& group, const form::KeyBox& box) {
    const std::string key = KeyText(box);
    return Selected(group) + (key.empty() ? "" : " " + key);
}

// "TK1 Prefix Enable" names the setting "TK1 Prefix".
std::string SettingOf(const form::CheckBox& enable) {
    const std::string& caption = enable.caption();
    return caption.substr(0, caption.rfind(' '));
}

SettingLine Sequence(const form::CheckBox& enable, const form::KeyBox& box) {
    return {SettingOf(enable), enable.checked() ? KeyText(box) : "Off"};
}

// Each setting as the window shows it, in the order the window sets them from the image.
std::vector<SettingLine> WindowLines(const form::MainForm& f) {
    std::vector<SettingLine> lines{
        {f.Label4.caption(), Item(f.CountryCombo)},
        {f.ALTModeCheck.caption(), OnOff(f.ALTModeCheck)},
        {f.Label2.caption(), Item(f.KBSpeedCombo)},
        {f.SSESCheck.caption(), OnOff(f.SSESCheck)},
        {f.CAPSCheck.caption(), OnOff(f.CAPSCheck)},
        {f.Label1.caption(), Item(f.EnableTKCombo)},
        {f.Label5.caption(), Item(f.RequireTKCombo)},
        {f.Label3.caption(), Item(f.CRCombo)},
        {f.BuzzerCheck.caption(), OnOff(f.BuzzerCheck)},
        {f.OutputCRCheck.caption(), OnOff(f.OutputCRCheck)},
        {f.TKOutputOrderFrame.caption(), Items(f.TKOrderCombo)},
        {f.SetKBConfigFrame.caption(), Selected(f.SetKBConfigOption)},
        {f.ChangCRCodeFrame.caption(), OptionWithKey(f.ChangeCRCodeOption, f.CRCodeText)},
    };
    for (std::size_t row = 0; row < form::kBlockCount; ++row) {
        const form::CheckBox& enable = f.BlockOutputOrderCheck[row];
        lines.push_back({SettingOf(enable), enable.checked()
                                                ? Item(f.BlockCombo[row]) + ", Start " +
                                                      f.StartText[row].text() + ", End " +
                                                      f.EndText[row].text()
                                                : "Off"});
    }
    lines.push_back(
        {f.SendControlFrame.caption(), OptionWithKey(f.SendControlOption, f.SetKeyText)});
    lines.push_back({f.FieldOutputOrderFrame.caption(),
                     f.FieldOutputCheck.checked() ? Items(f.FieldOrderCombo) : "Off"});
    lines.push_back({f.ExpDateFormatFrame.caption(), Selected(f.ExpDateFormatOption)});
    lines.push_back({f.ExpDateSeparatorFrame.caption(),
                     OptionWithKey(f.ExpDateSeparatorOption, f.ExpDateSeparatorText)});
    lines.push_back({f.RawDataCheck.caption(), OnOff(f.RawDataCheck)});
    for (std::size_t track = 0; track < form::kTrackCount; ++track) {
        lines.push_back(Sequence(f.PrefixCheck[track], f.PrefixText[track]));
    }
    for (std::size_t track = 0; track < form::kTrackCount; ++track) {
        lines.push_back(Sequence(f.SuffixCheck[track], f.SuffixText[track]));
    }
    lines.push_back(Sequence(f.PreambleCheck, f.PreambleText));
    lines.push_back(Sequence(f.PostambleCheck, f.PostambleText));
    return lines;
}

bool Holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// What the window shows for a described value: a block with a position out of range is switched
// off, and a key the window has no label for shows nothing.
std::string AsTheWindowShowsIt(std::string value) {
    if (Holds(value, "(Input data error)")) {
        return "Off";
    }
    if (const std::size_t note = value.find("(no key label: "); note != std::string::npos) {
        value.erase(note == 0 ? 0 : note - 1);
    }
    return value;
}

class DescriptionAndWindow : public testing::TestWithParam<ShownFile> {};

// A file with a wrong checksum is described as it is; the window refuses it, so it shows the same
// bytes with a fresh checksum, which no setting reads.
TEST_P(DescriptionAndWindow, DescribeEachSettingAsTheWindowShowsIt) {
    const image::SettingsFileRead read = image::ReadSettingsFile(GetParam().path);
    ASSERT_EQ(read.outcome, image::ReadOutcome::kOk);
    image::ConfigImage described{};
    image::ApplySettingsFile(read, described);
    image::ConfigImage sound = described;
    image::ComputeChecksum(sound);
    const fs::path shown =
        fs::temp_directory_path() /
        ("talverk-describe-" + std::to_string(::getpid()) + "-" + GetParam().name + ".BIN");
    ASSERT_FALSE(image::WriteSettingsFile(shown, sound));
    editor::fakes::SessionHarness session;
    session.loadFile(shown);
    fs::remove(shown);

    const std::vector<SettingLine> description = DescribeSettings(described);
    const std::vector<SettingLine> windowLines = WindowLines(session.form);
    const auto unedited = std::ranges::find_if(
        description, [](const SettingLine& line) { return line.label.starts_with("Byte "); });
    const auto settings = std::count_if(description.begin(), unedited, [](const SettingLine& line) {
        return !Holds(line.label, " (byte ");
    });
    EXPECT_EQ(settings, std::ssize(windowLines)) << "a setting per line";
    const std::string& status = session.form.StatusBar.status();
    bool outOfRange = false;
    for (const SettingLine& window : windowLines) {
        SCOPED_TRACE(window.label);
        const auto line = std::ranges::find(description, window.label, &SettingLine::label);
        ASSERT_NE(line, description.end()) << "no line for the setting";
        if (Holds(line->value, "Data error")) {
            // The window stops at a value it cannot show; what follows keeps its earlier look.
            EXPECT_EQ(status, "Data error");
            return;
        }
        outOfRange = outOfRange || Holds(line->value, "(Input data error)");
        EXPECT_EQ(AsTheWindowShowsIt(line->value), window.value);
    }
    EXPECT_EQ(status, outOfRange ? "Input data error" : "");
}

INSTANTIATE_TEST_SUITE_P(KeptFiles, DescriptionAndWindow, testing::ValuesIn(ShownFiles()),
                         [](const testing::TestParamInfo<ShownFile>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace talverk::describe
