/*
 * Describes the window as compile-time tables: its texts, status panels, list items and one row
 * per control with kind, caption, tab page, container and bounds. Rows written out by hand are
 * joined with the generated rows of the block output frame into one catalogue. Code asks for a
 * control by name and index through Row, or for a whole family through FamilyRows; both run only
 * in the compiler, so a renamed or removed row breaks the build where it is used instead of
 * failing at run time. The results point into the catalogue itself.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "form/control_row.hpp"

namespace talverk::form {

// The control rows carry at most a point size, so the family is named once here.
inline constexpr std::string_view kFontFamily = "Arial";

// Texts the window is given at start-up.
inline constexpr std::string_view kWindowCaption =
    "Talverk Configuration Setup AP  (Rev. TVKR05AN)";
// The pieces join with nothing between them, so each brings its own line break or trailing space,
// as "reader " does before "or try".
inline constexpr std::string_view kCautionText =
    "1. Close all the other running applications.\r\n"
    "2. Keyboard and PS/2 mouse will be disabled during processing.\r\n\r\n"
    "CAUTION :\r\n"
    "Do not stop the Configuration Setup Application during operation. Never plug out the reader "
    "or try to run any other application while settinging.";
// Caption of AbbrLabel: the bracketed key names, two to a line.
inline constexpr std::string_view kKeyLegend =
    "[SHF] Shift   [BS]  Backspace\r\n"
    "[ENT] Enter  [Cap] Caps Lock\r\n"
    "[Ctl]   Ctrl     [SP]   Space";
inline constexpr std::string_view kKeyBoxToolTip = "Double click the text box to clear it.";

// A doubled ampersand shows as one.
inline constexpr std::array<std::string_view, 3> kTabCaptions{
    "Set Interface && Magnetic String && Keyboard Configuration", "Set String Editing",
    "Manual Setting"};
// Counted from 0, like the page numbers in the control rows: 2 is the third caption, "Manual
// Setting", and the page of ManualSettingText. Moving a tab means changing this index, the order
// of kTabCaptions and the page numbers of the rows together.
inline constexpr int kManualSettingTab = 2;

// The status bar's panels in label/value pairs; the value panels start empty.
struct StatusPanelRow {
    // The label, or empty for a panel that is filled in later.
    std::string_view text;
    int width;
};
// The widths add up to 796, which fits in the 805 of the StatusBar row; a wider panel has 9 to
// spare before another must shrink.
inline constexpr std::array<StatusPanelRow, 8> kStatusPanels{{
    {"Filename", 67},
    {"", 96},
    {"Keyboard Status", 107},
    {"", 73},
    {"Mouse Status", 96},
    {"", 73},
    {"Status", 53},
    {"", 231},
}};
// The panels that show the model's four texts, as indices into kStatusPanels.
struct StatusValuePanels {
    std::size_t fileName;
    std::size_t keyboardStatus;
    std::size_t mouseStatus;
    std::size_t status;
};
// A value panel directly follows its label, so these indices are odd: "Filename" is panel 0 and
// its value panel 1, "Status" is panel 6 and its value panel 7.
inline constexpr StatusValuePanels kStatusValuePanels{1, 3, 5, 7};
// Stops the build when a change to kStatusPanels leaves one of the indices on a label. It tests
// only that the text is empty, so when pairs are reordered the indices must be matched to their
// labels by hand.
static_assert(kStatusPanels[kStatusValuePanels.fileName].text.empty() &&
              kStatusPanels[kStatusValuePanels.keyboardStatus].text.empty() &&
              kStatusPanels[kStatusValuePanels.mouseStatus].text.empty() &&
              kStatusPanels[kStatusValuePanels.status].text.empty());

// Items of the drop-down lists, in order. An empty text is a real first item.
inline constexpr std::array<std::string_view, 7> kEnableTKItems{
    "TK1", "TK2", "TK1 & 2", "TK3", "TK1 & 3", "TK2 & 3", "TK1 & 2 & 3"};
// The position, read as bits, names the tracks: 1 for TK1, 2 for TK2 and 4 for TK3, so "TK1 & 3"
// is item 1 + 4 = 5. kEnableTKItems has no entry for zero tracks, so there the same choice sits
// one lower, at 4. Both lists must keep this order for the rule to hold.
inline constexpr std::array<std::string_view, 8> kRequireTKItems{
    "Any tracks", "TK1", "TK2", "TK1 & 2", "TK3", "TK1 & 3", "TK2 & 3", "TK1 & 2 & 3"};
inline constexpr std::array<std::string_view, 5> kKBSpeedItems{"25", "40", "60", "80", "120"};
inline constexpr std::array<std::string_view, 4> kCRItems{"No CR", "After all track",
                                                          "After all data", "Each track"};
// An item added anywhere but at the end moves those after it: "Italy" is item 5 and would become
// 6.
inline constexpr std::array<std::string_view, 10> kCountryItems{
    "US",    "German", "French",     "UK English", "Spanish",
    "Italy", "Dutch",  "Portuguese", "Swedish",    "Danish"};
// The empty text takes item 0, so "DMV" is item 1.
inline constexpr std::array<std::string_view, 5> kBlockItems{"", "DMV", "AAMVA", "ISO",
                                                             "Trade Show"};
inline constexpr std::array<std::string_view, 4> kFieldOrderItems{"", "Name", "Account",
                                                                  "Expire Date"};
// With the empty text at item 0, the item number equals the track number: item 2 is "Track 2".
inline constexpr std::array<std::string_view, 4> kTKOrderItems{"", "Track 1", "Track 2", "Track 3"};

namespace catalogue_detail {

using enum ControlKind;
// For the page column of rows that sit on the window itself and stay outside the tab pages, such
// as the file and EEPROM buttons.
inline constexpr int kW = kWindowLevel;
// For controls that are not part of an indexed family. Row takes the same value as its default
// index, so Row("Text1") finds a row marked with it.
inline constexpr int kX = kNoIndex;
// Shared by the prefix, suffix, preamble and postamble boxes. The other key boxes, such as
// CRCodeText, leave the size out and get the row type's default.
inline constexpr double kSequenceBoxFont = 6.75;
// Used by Text1, which the user can read but not edit. In this and the next two looks the named
// fields must follow the order in which Look declares them, or the code does not compile.
inline constexpr Look kCaution{.readOnly = true, .multiLine = true, .redText = true};
// Used by ManualSettingText: not marked read-only, and with a scroll bar for text longer than the
// box.
inline constexpr Look kManualText{.multiLine = true, .verticalScrollBar = true};
// Used by AbbrLabel, the label of the key legend.
inline constexpr Look kLegend{.redText = true};

// clang-format off
inline constexpr auto kSingleRows = std::to_array<ControlRow>({
    {"MainForm", kX, kWindow, "", kW, "", {0, 0, 805, 581}, kWindowFontPoints},
    {"SSTab1", kX, kTabControl, "", kW, "", {8, 8, 787, 481}},
    {"OpenFileCmdBtn", kX, kButton, "Load from File", kW, "", {8, 504, 113, 41}},
    {"SaveFileCmdBtn", kX, kButton, "Save to File", kW, "", {128, 504, 105, 41}},
    {"ResetDefaultCmd", kX, kButton, "Default Setting", kW, "", {240, 504, 121, 41}},
    {"ReadEEPROMCmdBtn", kX, kButton, "Read from EEPROM", kW, "", {368, 504, 137, 41}},
    {"WriteEEPROMCmdBtn", kX, kButton, "Write to EEPROM", kW, "", {512, 504, 137, 41}},
    {"CloseCmdBtn", kX, kButton, "Close Application", kW, "", {656, 504, 137, 41}},
    {"StatusBar", kX, kStatusBar, "", kW, "", {0, 556, 805, 25}},

    // Page 0.
    {"Text1", kX, kTextBox, "", 0, "", {16, 40, 753, 121}, kControlFontPoints, kCaution},
    {"SetMagStringFrame", kX, kFrame, "Set Magnetic String", 0, "", {16, 176, 473, 289}},
    {"SetInterfaceFrame", kX, kFrame, "Set Interface", 0, "", {504, 176, 265, 137}},
    {"SetKBConfigFrame", kX, kFrame, "Set Keyboard Configuration", 0, "", {504, 320, 265, 89}},
    {"BuzzerCheck", kX, kCheckBox, "Buzzer", 0, "", {520, 424, 73, 25}},
    {"Label1", kX, kLabel, "Set Enable Tracks", 0, "SetMagStringFrame", {16, 28}},
    {"EnableTKCombo", kX, kDropDownList, "", 0, "SetMagStringFrame", {136, 28, 105, 24}},
    {"Label5", kX, kLabel, "Set Require Tracks", 0, "SetMagStringFrame", {16, 64}},
    {"RequireTKCombo", kX, kDropDownList, "", 0, "SetMagStringFrame", {136, 66, 105, 24}},
    {"Label3", kX, kLabel, "Carriage Return", 0, "SetMagStringFrame", {16, 104}},
    {"CRCombo", kX, kDropDownList, "", 0, "SetMagStringFrame", {136, 104, 105, 24}},
    {"ChangCRCodeFrame", kX, kFrame, "Change Carriage Return Code", 0, "SetMagStringFrame",
     {264, 32, 193, 89}},
    {"ChangeCRCodeOption", 0, kOption, "Change", 0, "ChangCRCodeFrame", {16, 24}},
    {"CRCodeText", kX, kKeyBox, "", 0, "ChangCRCodeFrame", {96, 24, 73, 23}},
    {"ChangeCRCodeOption", 1, kOption, "Default Setting", 0, "ChangCRCodeFrame", {16, 56}},
    {"TKOutputOrderFrame", kX, kFrame, "Track Output Order", 0, "SetMagStringFrame",
     {16, 144, 241, 129}},
    {"Label6", kX, kLabel, "First", 0, "TKOutputOrderFrame", {24, 24}},
    {"Label7", kX, kLabel, "Second", 0, "TKOutputOrderFrame", {24, 56}},
    {"Label8", kX, kLabel, "Third", 0, "TKOutputOrderFrame", {24, 88}},
    {"TKOrderCombo", 0, kDropDownList, "", 0, "TKOutputOrderFrame", {120, 24, 105, 24}},
    {"TKOrderCombo", 1, kDropDownList, "", 0, "TKOutputOrderFrame", {120, 56, 105, 24}},
    {"TKOrderCombo", 2, kDropDownList, "", 0, "TKOutputOrderFrame", {120, 88, 105, 24}},
    {"SSESCheck", kX, kCheckBox, "Transmit SS/ES", 0, "SetMagStringFrame", {280, 160}},
    {"CAPSCheck", kX, kCheckBox, "Caps Lock", 0, "SetMagStringFrame", {280, 184}},
    {"OutputCRCheck", kX, kCheckBox, "Output CR If Read Nothing", 0, "SetMagStringFrame",
     {280, 208}},
    {"RawDataCheck", kX, kCheckBox, "Raw Data Output", 0, "SetMagStringFrame", {280, 232}},
    {"ALTModeCheck", kX, kCheckBox, "ALT Mode", 0, "SetInterfaceFrame", {16, 32}},
    {"Label4", kX, kLabel, "Set Keyboard Country", 0, "SetInterfaceFrame", {16, 64}},
    {"CountryCombo", kX, kDropDownList, "", 0, "SetInterfaceFrame", {152, 64, 97, 24}},
    {"Label2", kX, kLabel, "Set Transmit Speed", 0, "SetInterfaceFrame", {16, 96}},
    {"KBSpeedCombo", kX, kDropDownList, "", 0, "SetInterfaceFrame", {152, 96, 97, 24}},
    {"SetKBConfigOption", 0, kOption, "Standard Configuration", 0, "SetKBConfigFrame", {16, 24}},
    {"SetKBConfigOption", 1, kOption, "Specific Configuration", 0, "SetKBConfigFrame", {16, 48}},

    // Page 1.
    {"PrefixSuffixFrame", kX, kFrame, "Set Prefix / Suffix", 1, "", {16, 32, 329, 177}},
    {"PreamblePostambleFrame", kX, kFrame, "Set Preamble / Postamble", 1, "", {16, 216, 329, 89}},
    {"AbbrLabel", kX, kLabel, "", 1, "", {16, 312, 169, 41}, 8.25, kLegend},
    {"SendControlFrame", kX, kFrame, "Send Control", 1, "", {16, 360, 153, 105}},
    {"FieldOutputOrderFrame", kX, kFrame, "Field Output Order", 1, "", {176, 312, 169, 153}},
    {"BlockOutputOrderFrame", kX, kFrame, "Block Output Order", 1, "", {360, 32, 409, 337}},
    {"ExpDateSeparatorFrame", kX, kFrame, "Exp Date Separator", 1, "", {360, 384, 185, 81}},
    {"ExpDateFormatFrame", kX, kFrame, "Exp Date Format", 1, "", {552, 384, 121, 81}},
    {"PrefixCheck", 0, kCheckBox, "TK1 Prefix Enable", 1, "PrefixSuffixFrame", {8, 24}},
    {"PrefixText", 0, kKeyBox, "", 1, "PrefixSuffixFrame", {8, 41, 153, 22}, kSequenceBoxFont},
    {"SuffixCheck", 0, kCheckBox, "TK1 Suffix Enable", 1, "PrefixSuffixFrame", {168, 24}},
    {"SuffixText", 0, kKeyBox, "", 1, "PrefixSuffixFrame", {168, 41, 153, 22}, kSequenceBoxFont},
    {"PrefixCheck", 1, kCheckBox, "TK2 Prefix Enable", 1, "PrefixSuffixFrame", {8, 72}},
    {"PrefixText", 1, kKeyBox, "", 1, "PrefixSuffixFrame", {8, 89, 153, 22}, kSequenceBoxFont},
    {"SuffixCheck", 1, kCheckBox, "TK2 Suffix Enable", 1, "PrefixSuffixFrame", {168, 72}},
    {"SuffixText", 1, kKeyBox, "", 1, "PrefixSuffixFrame", {168, 89, 153, 22}, kSequenceBoxFont},
    {"PrefixCheck", 2, kCheckBox, "TK3 Prefix Enable", 1, "PrefixSuffixFrame", {8, 120}},
    {"PrefixText", 2, kKeyBox, "", 1, "PrefixSuffixFrame", {8, 137, 153, 22}, kSequenceBoxFont},
    {"SuffixCheck", 2, kCheckBox, "TK3 Suffix Enable", 1, "PrefixSuffixFrame", {168, 120}},
    {"SuffixText", 2, kKeyBox, "", 1, "PrefixSuffixFrame", {168, 137, 153, 22}, kSequenceBoxFont},
    {"PreambleCheck", kX, kCheckBox, "Preamble Eanble", 1, "PreamblePostambleFrame", {8, 24}},
    {"PreambleText", kX, kKeyBox, "", 1, "PreamblePostambleFrame", {8, 48, 153, 21},
     kSequenceBoxFont},
    {"PostambleCheck", kX, kCheckBox, "Postamble Enable", 1, "PreamblePostambleFrame", {168, 24}},
    {"PostambleText", kX, kKeyBox, "", 1, "PreamblePostambleFrame", {168, 48, 153, 22},
     kSequenceBoxFont},
    {"SendControlOption", 0, kOption, "Set Key", 1, "SendControlFrame", {8, 24}},
    {"SetKeyText", kX, kKeyBox, "", 1, "SendControlFrame", {88, 24, 57, 21}},
    {"SendControlOption", 1, kOption, "Any Key", 1, "SendControlFrame", {8, 48}},
    {"SendControlOption", 2, kOption, "Disable", 1, "SendControlFrame", {8, 72}},
    {"FieldOutputCheck", kX, kCheckBox, "Enable", 1, "FieldOutputOrderFrame", {16, 24}},
    {"Label11", kX, kLabel, "1st", 1, "FieldOutputOrderFrame", {16, 48}},
    {"FieldOrderCombo", 0, kDropDownList, "", 1, "FieldOutputOrderFrame", {48, 48, 105, 24}},
    {"Label12", kX, kLabel, "2nd", 1, "FieldOutputOrderFrame", {16, 80}},
    {"FieldOrderCombo", 1, kDropDownList, "", 1, "FieldOutputOrderFrame", {48, 80, 105, 24}},
    {"Label13", kX, kLabel, "3rd", 1, "FieldOutputOrderFrame", {16, 112}},
    {"FieldOrderCombo", 2, kDropDownList, "", 1, "FieldOutputOrderFrame", {48, 112, 105, 24}},
    {"ExpDateSeparatorOption", 0, kOption, "Change", 1, "ExpDateSeparatorFrame", {16, 24}},
    {"ExpDateSeparatorText", kX, kKeyBox, "", 1, "ExpDateSeparatorFrame", {96, 24, 73, 21}},
    {"ExpDateSeparatorOption", 1, kOption, "Disable", 1, "ExpDateSeparatorFrame", {16, 48}},
    {"ExpDateFormatOption", 0, kOption, "YYMM", 1, "ExpDateFormatFrame", {24, 24}},
    {"ExpDateFormatOption", 1, kOption, "MMYY", 1, "ExpDateFormatFrame", {24, 48}},

    // Page 2.
    {"ManualSettingText", kX, kTextBox, "", 2, "", {16, 40, 753, 369}, kControlFontPoints,
     kManualText},
    {"ClearCmdBtn", kX, kButton, "Clear", 2, "", {338, 424, 129, 41}},
});
// clang-format on

// Nine rows of six controls in the "Block Output Order" frame, three per track.
constexpr std::array<ControlRow, 54> BlockRows() {
    // Rows are 32 apart within a track and 40 apart between tracks: 24, 56, 88, then 128. The last
    // row ends at 296 + 24 = 320, inside the frame's height of 337.
    constexpr std::array<int, 9> kTops{24, 56, 88, 128, 160, 192, 232, 264, 296};
    // Entry i belongs to track i / 3 + 1 and to block A, B or C for i % 3 of 0, 1 or 2. For i = 5
    // that gives track 2 and block C.
    constexpr std::array<std::string_view, 9> kCaptions{
        "TK1 Block A Enable", "TK1 Block B Enable", "TK1 Block C Enable",
        "TK2 Block A Enable", "TK2 Block B Enable", "TK2 Block C Enable",
        "TK3 Block A Enable", "TK3 Block B Enable", "TK3 Block C Enable"};
    // Hides the control kind of the same name inside this function, so in the rows below kFrame is
    // the container's name. The frame's own row stands in kSingleRows.
    constexpr std::string_view kFrame = "BlockOutputOrderFrame";
    // The size must equal 9 passes times 6 rows. One row too many would write past the end, which
    // the compiler rejects in a constant; one too few would leave blank rows at the end of the
    // catalogue without an error.
    std::array<ControlRow, 54> rows{};
    auto row = rows.begin();
    // The six controls of a line share the index i, so the check box, list, start box and end box
    // with index 4 all belong to "TK2 Block B Enable".
    for (int i = 0; i < 9; ++i) {
        const int top = kTops[i];
        *row++ = {"BlockOutputOrderCheck", i, kCheckBox, kCaptions[i], 1, kFrame, {8, top, 137}};
        *row++ = {"BlockCombo", i, kDropDownList, "", 1, kFrame, {152, top, 97, 24}};
        *row++ = {"Label9", i, kLabel, "Start", 1, kFrame, {256, top}};
        *row++ = {"StartText", i, kTextBox, "", 1, kFrame, {288, top, 33, 22}};
        *row++ = {"Label10", i, kLabel, "End", 1, kFrame, {328, top}};
        *row++ = {"EndText", i, kTextBox, "", 1, kFrame, {360, top, 33, 22}};
    }
    return rows;
}

// Puts the second array behind the first and takes both sizes from the arguments, so adding a row
// needs no count to be updated here. The order of the arguments matters: the block rows go second
// because their container, BlockOutputOrderFrame, is in the first array and must come before them.
template <std::size_t A, std::size_t B>
constexpr std::array<ControlRow, A + B> Join(const std::array<ControlRow, A>& first,
                                             const std::array<ControlRow, B>& second) {
    std::array<ControlRow, A + B> rows{};
    std::ranges::copy(first, rows.begin());
    std::ranges::copy(second, rows.begin() + A);
    return rows;
}

}  // namespace catalogue_detail

// Every control of the window, container before contents.
inline constexpr auto kControlCatalogue =
    catalogue_detail::Join(catalogue_detail::kSingleRows, catalogue_detail::BlockRows());

namespace catalogue_detail {

// Deliberately not constexpr: reaching it makes the lookup fail to compile.
void NoSuchRowInTheCatalogue();

// Answers whether a row exists without stopping the build when it does not. FamilyRows needs that
// to check that a family has no further member, where a missing row is the good case.
consteval bool HasRow(std::string_view name, int index) {
    for (const ControlRow& row : kControlCatalogue) {
        if (row.name == name && row.index == index) {
            return true;
        }
    }
    return false;
}

}  // namespace catalogue_detail

// The row of a control, found while compiling: a name missing from the catalogue is a build error.
consteval const ControlRow& Row(std::string_view name, int index = kNoIndex) {
    // The first match wins, so a name and index pair must be unique in the catalogue; a second row
    // with the same pair could not be reached from here.
    for (const ControlRow& row : kControlCatalogue) {
        // The index must match too, since family members share a name. Row("PrefixCheck") without
        // an index therefore finds nothing and stops the build, while Row("PrefixCheck", 0) finds
        // the first track's check box.
        if (row.name == name && row.index == index) {
            // Refers to the catalogue's own element, which lives as long as the program, so a
            // Control may keep the reference.
            return row;
        }
    }
    catalogue_detail::NoSuchRowInTheCatalogue();
    // Only gives this path a return value; the evaluation has already failed on the call above.
    return kControlCatalogue.front();
}

// The rows of an indexed family of exactly N members.
template <std::size_t N>
consteval std::array<const ControlRow*, N> FamilyRows(std::string_view name) {
    // Starts as null pointers, which the loop replaces one by one; a result that compiles holds no
    // null.
    std::array<const ControlRow*, N> rows{};
    for (std::size_t i = 0; i < N; ++i) {
        // A gap in the numbering, or an N that is too large, stops the build here because Row
        // finds no such member.
        rows[i] = &Row(name, static_cast<int>(i));
    }
    // Catches an N that is too small. PrefixText has the indices 0 to 2: with N = 2 the row at
    // index 2 is found and the build stops, with N = 3 no row has index 3 and the check passes,
    // and N = 4 has already failed in the loop. A member added to a family thus forces its users
    // to adjust their count.
    if (catalogue_detail::HasRow(name, static_cast<int>(N))) {
        catalogue_detail::NoSuchRowInTheCatalogue();
    }
    return rows;
}

}  // namespace talverk::form
