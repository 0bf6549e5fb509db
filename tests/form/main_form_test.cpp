/*
 * Checks the control catalogue, and that the main form turns its rows into controls. One test
 * builds the form and walks from its controls back to the rows they are bound to. The others read
 * the catalogue alone: its structure, its agreement with a second table written out here, and its
 * fonts, looks and window texts. Rows are looked up by name and family index, and failures are
 * labelled with the same pair. Because the expected table is independent of the catalogue, a
 * deliberate layout change has to be made in both places.
 */
#include "form/main_form.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "form/control_catalogue.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAre;

// Labels a row in failure messages. A family member gets its index in brackets, as in "Label9(4)",
// while a control outside a family is shown by its bare name.
std::string NameOf(const ControlRow& row) {
    return std::string(row.name) +
           (row.index == kNoIndex ? "" : "(" + std::to_string(row.index) + ")");
}

// Returns a pointer to the catalogue's own row, not to a copy, so callers can compare addresses as
// well as contents. The name alone is not enough, since family members share it; a control outside
// a family is found with kNoIndex. The result is nullptr when no row matches.
const ControlRow* Find(std::string_view name, int index) {
    auto row = std::ranges::find_if(
        kControlCatalogue, [&](const ControlRow& r) { return r.name == name && r.index == index; });
    return row == kControlCatalogue.end() ? nullptr : &*row;
}

// Tells whether a control's runtime class suits the kind its row declares. The dynamic_cast
// branches also accept classes derived from the one named.
bool ClassFitsKind(const Control& control, ControlKind kind) {
    switch (kind) {
        case ControlKind::kTabControl:
            return dynamic_cast<const TabStrip*>(&control) != nullptr;
        case ControlKind::kStatusBar:
            return dynamic_cast<const StatusPanelBar*>(&control) != nullptr;
        case ControlKind::kButton:
            return dynamic_cast<const CommandButton*>(&control) != nullptr;
        case ControlKind::kCheckBox:
            return dynamic_cast<const CheckBox*>(&control) != nullptr;
        case ControlKind::kOption:
            return dynamic_cast<const OptionButton*>(&control) != nullptr;
        case ControlKind::kDropDownList:
            return dynamic_cast<const DropDownList*>(&control) != nullptr;
        case ControlKind::kTextBox:
            return dynamic_cast<const TextBox*>(&control) != nullptr;
        case ControlKind::kKeyBox:
            return dynamic_cast<const KeyBox*>(&control) != nullptr;
        case ControlKind::kWindow:
        case ControlKind::kFrame:
        case ControlKind::kLabel:
            // Windows, frames and labels have to be plain Control objects. The exact typeid
            // comparison is needed because a cast to Control would succeed for every other control
            // class too.
            return typeid(control) == typeid(Control);
    }
    // Reached only if kind holds a value that no case names. With no default in the switch, a
    // compiler can warn when a new kind is left out.
    return false;
}

TEST(MainForm, EveryCatalogueRowIsOneControlOfItsKind) {
    MainForm form;
    // Holds the addresses of rows already met. Distinct rows that are all found in the catalogue,
    // together with the equal count after the loop, show that rows and controls pair up one to
    // one.
    std::set<const ControlRow*> bound;
    for (const Control* control : form.controls()) {
        const ControlRow& row = control->row();
        SCOPED_TRACE(NameOf(row));
        EXPECT_TRUE(bound.insert(&row).second) << "bound twice";
        // Compares addresses: a control bound to a copy of its row would fail here even with equal
        // contents.
        EXPECT_EQ(Find(row.name, row.index), &row);
        EXPECT_TRUE(ClassFitsKind(*control, row.kind));
        EXPECT_EQ(control->caption(), row.caption);
        EXPECT_TRUE(control->enabled());
        // Option buttons start without a tab stop although their kind can take the focus; the
        // other focusable kinds start with one.
        EXPECT_EQ(control->tabStop(), TakesFocus(row.kind) && row.kind != ControlKind::kOption);
    }
    EXPECT_EQ(bound.size(), kControlCatalogue.size());
    EXPECT_EQ(form.focusOwner(), nullptr);
    EXPECT_EQ(form.SSTab1.currentTab(), 0);
    EXPECT_THAT(form.SSTab1.tabCaptions(),
                ElementsAre("Set Interface && Magnetic String && Keyboard Configuration",
                            "Set String Editing", "Manual Setting"));
}

// Self-check: every row sits in a container that exists, on the same page, and inside it; families
// count from 0 without gaps.
TEST(ControlCatalogue, RowsHangTogether) {
    const ControlRow& window = Row("MainForm");
    const ControlRow& tabs = Row("SSTab1");
    std::set<std::pair<std::string_view, int>> seen;
    for (const ControlRow& row : kControlCatalogue) {
        SCOPED_TRACE(NameOf(row));
        EXPECT_TRUE(seen.insert({row.name, row.index}).second) << "duplicate";
        // Looking one index back is enough to rule out gaps: index 2 requires index 1, which in
        // turn requires index 0 when its own row is visited.
        if (row.index > 0) {
            EXPECT_NE(Find(row.name, row.index - 1), nullptr) << "gap in family";
        }
        // Pages run from kWindowLevel, for controls outside the tab pages, up to the last tab. The
        // cast keeps the upper comparison signed.
        EXPECT_GE(row.page, kWindowLevel);
        EXPECT_LT(row.page, static_cast<int>(kTabCaptions.size()));
        // Picks the container whose size bounds this row. A named frame wins, as for Label1 in
        // SetMagStringFrame; a row on a page without a frame, such as Text1, belongs to the tab
        // strip; the rest, such as StatusBar, sit directly in the window.
        const ControlRow* container = &window;
        if (!row.frame.empty()) {
            container = Find(row.frame, kNoIndex);
            // A fatal check, because the lines after it dereference the container.
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(container->kind, ControlKind::kFrame);
            EXPECT_EQ(container->page, row.page);
        } else if (row.page != kWindowLevel) {
            container = &tabs;
        }
        // The window is the root of the layout and has no container to fit into.
        if (&row == &window) {
            continue;
        }
        // Places are relative to the container, so only its width and height matter, not its own
        // position. A size of 0 counts as 1, which still forces the control's corner to lie
        // inside. Touching the edge is allowed: StatusBar has top 556 and height 25, which gives
        // exactly the window's 581.
        EXPECT_LE(row.place.left + std::max(row.place.width, 1), container->place.width);
        EXPECT_LE(row.place.top + std::max(row.place.height, 1), container->place.height);
    }
}

// One row of the expected window. The caption is an owning string because some captions are put
// together at run time, whereas name and frame can be views since they refer to string literals.
struct Expected {
    std::string_view name;
    int index;
    ControlKind kind;
    std::string caption;
    int page;
    std::string_view frame;
    Place place;
};

// The window as laid out for the reader's users; families with a regular layout are computed.
std::vector<Expected> ExpectedWindow() {
    using enum ControlKind;
    // In the table, W marks a control outside the tab pages and X one that belongs to no family.
    // Row order is free, because rows are looked up by name and index.
    constexpr int W = kWindowLevel, X = kNoIndex;
    // clang-format off
    std::vector<Expected> rows{
        {"MainForm", X, kWindow, "", W, "", {0, 0, 805, 581}},
        {"SSTab1", X, kTabControl, "", W, "", {8, 8, 787, 481}},
        {"OpenFileCmdBtn", X, kButton, "Load from File", W, "", {8, 504, 113, 41}},
        {"SaveFileCmdBtn", X, kButton, "Save to File", W, "", {128, 504, 105, 41}},
        {"ResetDefaultCmd", X, kButton, "Default Setting", W, "", {240, 504, 121, 41}},
        {"ReadEEPROMCmdBtn", X, kButton, "Read from EEPROM", W, "", {368, 504, 137, 41}},
        {"WriteEEPROMCmdBtn", X, kButton, "Write to EEPROM", W, "", {512, 504, 137, 41}},
        {"CloseCmdBtn", X, kButton, "Close Application", W, "", {656, 504, 137, 41}},
        {"StatusBar", X, kStatusBar, "", W, "", {0, 556, 805, 25}},
        {"Text1", X, kTextBox, "", 0, "", {16, 40, 753, 121}},
        {"SetMagStringFrame", X, kFrame, "Set Magnetic String", 0, "", {16, 176, 473, 289}},
        {"SetInterfaceFrame", X, kFrame, "Set Interface", 0, "", {504, 176, 265, 137}},
        {"SetKBConfigFrame", X, kFrame, "Set Keyboard Configuration", 0, "", {504, 320, 265, 89}},
        {"BuzzerCheck", X, kCheckBox, "Buzzer", 0, "", {520, 424, 73, 25}},
        {"Label1", X, kLabel, "Set Enable Tracks", 0, "SetMagStringFrame", {16, 28}},
        {"EnableTKCombo", X, kDropDownList, "", 0, "SetMagStringFrame", {136, 28, 105, 24}},
        {"Label5", X, kLabel, "Set Require Tracks", 0, "SetMagStringFrame", {16, 64}},
        {"RequireTKCombo", X, kDropDownList, "", 0, "SetMagStringFrame", {136, 66, 105, 24}},
        {"Label3", X, kLabel, "Carriage Return", 0, "SetMagStringFrame", {16, 104}},
        {"CRCombo", X, kDropDownList, "", 0, "SetMagStringFrame", {136, 104, 105, 24}},
        {"ChangCRCodeFrame", X, kFrame, "Change Carriage Return Code", 0, "SetMagStringFrame",
         {264, 32, 193, 89}},
        {"ChangeCRCodeOption", 0, kOption, "Change", 0, "ChangCRCodeFrame", {16, 24}},
        {"CRCodeText", X, kKeyBox, "", 0, "ChangCRCodeFrame", {96, 24, 73, 23}},
        {"ChangeCRCodeOption", 1, kOption, "Default Setting", 0, "ChangCRCodeFrame", {16, 56}},
        {"TKOutputOrderFrame", X, kFrame, "Track Output Order", 0, "SetMagStringFrame",
         {16, 144, 241, 129}},
        {"Label6", X, kLabel, "First", 0, "TKOutputOrderFrame", {24, 24}},
        {"Label7", X, kLabel, "Second", 0, "TKOutputOrderFrame", {24, 56}},
        {"Label8", X, kLabel, "Third", 0, "TKOutputOrderFrame", {24, 88}},
        {"TKOrderCombo", 0, kDropDownList, "", 0, "TKOutputOrderFrame", {120, 24, 105, 24}},
        {"TKOrderCombo", 1, kDropDownList, "", 0, "TKOutputOrderFrame", {120, 56, 105, 24}},
        {"TKOrderCombo", 2, kDropDownList, "", 0, "TKOutputOrderFrame", {120, 88, 105, 24}},
        {"SSESCheck", X, kCheckBox, "Transmit SS/ES", 0, "SetMagStringFrame", {280, 160}},
        {"CAPSCheck", X, kCheckBox, "Caps Lock", 0, "SetMagStringFrame", {280, 184}},
        {"OutputCRCheck", X, kCheckBox, "Output CR If Read Nothing", 0, "SetMagStringFrame",
         {280, 208}},
        {"RawDataCheck", X, kCheckBox, "Raw Data Output", 0, "SetMagStringFrame", {280, 232}},
        {"ALTModeCheck", X, kCheckBox, "ALT Mode", 0, "SetInterfaceFrame", {16, 32}},
        {"Label4", X, kLabel, "Set Keyboard Country", 0, "SetInterfaceFrame", {16, 64}},
        {"CountryCombo", X, kDropDownList, "", 0, "SetInterfaceFrame", {152, 64, 97, 24}},
        {"Label2", X, kLabel, "Set Transmit Speed", 0, "SetInterfaceFrame", {16, 96}},
        {"KBSpeedCombo", X, kDropDownList, "", 0, "SetInterfaceFrame", {152, 96, 97, 24}},
        {"SetKBConfigOption", 0, kOption, "Standard Configuration", 0, "SetKBConfigFrame",
         {16, 24}},
        {"SetKBConfigOption", 1, kOption, "Specific Configuration", 0, "SetKBConfigFrame",
         {16, 48}},
        {"PrefixSuffixFrame", X, kFrame, "Set Prefix / Suffix", 1, "", {16, 32, 329, 177}},
        {"PreamblePostambleFrame", X, kFrame, "Set Preamble / Postamble", 1, "",
         {16, 216, 329, 89}},
        {"AbbrLabel", X, kLabel, "", 1, "", {16, 312, 169, 41}},
        {"SendControlFrame", X, kFrame, "Send Control", 1, "", {16, 360, 153, 105}},
        {"FieldOutputOrderFrame", X, kFrame, "Field Output Order", 1, "", {176, 312, 169, 153}},
        {"BlockOutputOrderFrame", X, kFrame, "Block Output Order", 1, "", {360, 32, 409, 337}},
        {"ExpDateSeparatorFrame", X, kFrame, "Exp Date Separator", 1, "", {360, 384, 185, 81}},
        {"ExpDateFormatFrame", X, kFrame, "Exp Date Format", 1, "", {552, 384, 121, 81}},
        {"PreambleCheck", X, kCheckBox, "Preamble Eanble", 1, "PreamblePostambleFrame", {8, 24}},
        {"PreambleText", X, kKeyBox, "", 1, "PreamblePostambleFrame", {8, 48, 153, 21}},
        {"PostambleCheck", X, kCheckBox, "Postamble Enable", 1, "PreamblePostambleFrame",
         {168, 24}},
        {"PostambleText", X, kKeyBox, "", 1, "PreamblePostambleFrame", {168, 48, 153, 22}},
        {"SendControlOption", 0, kOption, "Set Key", 1, "SendControlFrame", {8, 24}},
        {"SetKeyText", X, kKeyBox, "", 1, "SendControlFrame", {88, 24, 57, 21}},
        {"SendControlOption", 1, kOption, "Any Key", 1, "SendControlFrame", {8, 48}},
        {"SendControlOption", 2, kOption, "Disable", 1, "SendControlFrame", {8, 72}},
        {"FieldOutputCheck", X, kCheckBox, "Enable", 1, "FieldOutputOrderFrame", {16, 24}},
        {"Label11", X, kLabel, "1st", 1, "FieldOutputOrderFrame", {16, 48}},
        {"Label12", X, kLabel, "2nd", 1, "FieldOutputOrderFrame", {16, 80}},
        {"Label13", X, kLabel, "3rd", 1, "FieldOutputOrderFrame", {16, 112}},
        {"FieldOrderCombo", 0, kDropDownList, "", 1, "FieldOutputOrderFrame", {48, 48, 105, 24}},
        {"FieldOrderCombo", 1, kDropDownList, "", 1, "FieldOutputOrderFrame", {48, 80, 105, 24}},
        {"FieldOrderCombo", 2, kDropDownList, "", 1, "FieldOutputOrderFrame", {48, 112, 105, 24}},
        {"ExpDateSeparatorOption", 0, kOption, "Change", 1, "ExpDateSeparatorFrame", {16, 24}},
        {"ExpDateSeparatorText", X, kKeyBox, "", 1, "ExpDateSeparatorFrame", {96, 24, 73, 21}},
        {"ExpDateSeparatorOption", 1, kOption, "Disable", 1, "ExpDateSeparatorFrame", {16, 48}},
        {"ExpDateFormatOption", 0, kOption, "YYMM", 1, "ExpDateFormatFrame", {24, 24}},
        {"ExpDateFormatOption", 1, kOption, "MMYY", 1, "ExpDateFormatFrame", {24, 48}},
        {"ManualSettingText", X, kTextBox, "", 2, "", {16, 40, 753, 369}},
        {"ClearCmdBtn", X, kButton, "Clear", 2, "", {338, 424, 129, 41}},
    };
    // clang-format on
    const std::string kTracks[] = {"TK1", "TK2", "TK3"};
    // Adds a prefix and a suffix pair for each of the three tracks, 48 units apart, with the key
    // box 17 below its check box. For n = 2 the check boxes are at top 120 and the key boxes at
    // 137.
    for (int n = 0; n < 3; ++n) {
        const int top = 24 + 48 * n;
        const std::string prefix = kTracks[n] + " Prefix Enable";
        const std::string suffix = kTracks[n] + " Suffix Enable";
        rows.push_back({"PrefixCheck", n, kCheckBox, prefix, 1, "PrefixSuffixFrame", {8, top}});
        rows.push_back(
            {"PrefixText", n, kKeyBox, "", 1, "PrefixSuffixFrame", {8, top + 17, 153, 22}});
        rows.push_back({"SuffixCheck", n, kCheckBox, suffix, 1, "PrefixSuffixFrame", {168, top}});
        rows.push_back(
            {"SuffixText", n, kKeyBox, "", 1, "PrefixSuffixFrame", {168, top + 17, 153, 22}});
    }
    // Rows are 32 apart within a track and 40 apart where the next track starts, as from 88 to
    // 128, so the tops are listed instead of being computed from one step.
    constexpr int kRowTops[] = {24, 56, 88, 128, 160, 192, 232, 264, 296};
    for (int i = 0; i < 9; ++i) {
        // The quotient picks the track and the remainder the block letter: i = 5 gives kTracks[1]
        // and 'C', so "TK2 Block C Enable". The cast is needed because 'A' + i % 3 is an int,
        // which cannot be appended to a string with +.
        const std::string caption =
            kTracks[i / 3] + " Block " + static_cast<char>('A' + i % 3) + " Enable";
        const int top = kRowTops[i];
        const std::string_view frame = "BlockOutputOrderFrame";
        rows.push_back({"BlockOutputOrderCheck", i, kCheckBox, caption, 1, frame, {8, top, 137}});
        rows.push_back({"BlockCombo", i, kDropDownList, "", 1, frame, {152, top, 97, 24}});
        rows.push_back({"Label9", i, kLabel, "Start", 1, frame, {256, top}});
        rows.push_back({"StartText", i, kTextBox, "", 1, frame, {288, top, 33, 22}});
        rows.push_back({"Label10", i, kLabel, "End", 1, frame, {328, top}});
        rows.push_back({"EndText", i, kTextBox, "", 1, frame, {360, top, 33, 22}});
    }
    return rows;
}

// Compares both tables in two steps: equal sizes reveal a surplus row in the catalogue, and the
// lookup of each expected row reveals a missing or renamed one.
TEST(ControlCatalogue, HoldsTheWindowAsLaidOut) {
    const std::vector<Expected> expected = ExpectedWindow();
    EXPECT_EQ(expected.size(), kControlCatalogue.size());
    for (const Expected& e : expected) {
        const ControlRow* row = Find(e.name, e.index);
        // The label is built from the expected entry, since the row pointer may still be null at
        // this point.
        SCOPED_TRACE(std::string(e.name) + "(" + std::to_string(e.index) + ")");
        // Fatal, so that a missing row ends the test before the pointer is dereferenced.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, e.kind);
        EXPECT_EQ(row->caption, e.caption);
        EXPECT_EQ(row->page, e.page);
        EXPECT_EQ(row->frame, e.frame);
        EXPECT_EQ(row->place.left, e.place.left);
        EXPECT_EQ(row->place.top, e.place.top);
        EXPECT_EQ(row->place.width, e.place.width);
        EXPECT_EQ(row->place.height, e.place.height);
    }
}

TEST(ControlCatalogue, FontsAndLooks) {
    for (const ControlRow& row : kControlCatalogue) {
        SCOPED_TRACE(NameOf(row));
        // Key boxes use the small 6.75 font apart from the three named here, which fall through to
        // 9.75 like ordinary controls. A new key box is therefore expected at 6.75 unless it is
        // added to this list.
        const bool sequenceBox = row.kind == ControlKind::kKeyBox && row.name != "CRCodeText" &&
                                 row.name != "ExpDateSeparatorText" && row.name != "SetKeyText";
        const double points = row.name == "MainForm"    ? 9.0
                              : row.name == "AbbrLabel" ? 8.25
                              : sequenceBox             ? 6.75
                                                        : 9.75;
        // Exact comparison of floating-point values works here because 6.75, 8.25, 9.0 and 9.75
        // are all multiples of a quarter and have exact binary forms.
        EXPECT_EQ(row.fontPoints, points);
    }
    EXPECT_TRUE(Row("Text1").look.readOnly);
    EXPECT_TRUE(Row("Text1").look.multiLine);
    EXPECT_TRUE(Row("Text1").look.redText);
    EXPECT_TRUE(Row("ManualSettingText").look.multiLine);
    EXPECT_TRUE(Row("ManualSettingText").look.verticalScrollBar);
    EXPECT_FALSE(Row("ManualSettingText").look.readOnly);
    EXPECT_TRUE(Row("AbbrLabel").look.redText);
}

// Splits a text at its CR LF pairs and keeps empty lines, so "a\r\n\r\nb" gives "a", "" and "b". A
// text without a break comes back as one line, an empty text as one empty line, and a break at the
// very end adds an empty last line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find("\r\n", at);
        // When no further break is found, end is npos and the count becomes huge; substr cuts it
        // down to what is left of the text.
        lines.emplace_back(text.substr(at, end - at));
        if (end == std::string_view::npos) {
            return lines;
        }
        // Skips both characters of the break. The new position is at most the text's length, which
        // find and substr accept.
        at = end + 2;
    }
}

TEST(ControlCatalogue, WindowTexts) {
    EXPECT_EQ(kWindowCaption, "Talverk Configuration Setup AP  (Rev. TVKR05AN)");
    // The empty element stands for a blank line in the text. The last three literals have no
    // commas between them and join into one long expected line.
    EXPECT_THAT(Lines(kCautionText),
                ElementsAre("1. Close all the other running applications.",
                            "2. Keyboard and PS/2 mouse will be disabled during processing.", "",
                            "CAUTION :",
                            "Do not stop the Configuration Setup Application during operation. "
                            "Never plug out the reader or try to run any other application while "
                            "settinging."));
    EXPECT_THAT(Lines(kKeyLegend),
                ElementsAre("[SHF] Shift   [BS]  Backspace", "[ENT] Enter  [Cap] Caps Lock",
                            "[Ctl]   Ctrl     [SP]   Space"));
    EXPECT_EQ(kKeyBoxToolTip, "Double click the text box to clear it.");
}

}  // namespace
}  // namespace talverk::form
