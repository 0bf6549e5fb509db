/*
 * Checks the names that controls go by, using the whole control catalogue as well as chosen rows.
 * A name may come from a control's own caption, from a label beside it or from its surroundings,
 * and has to be unique among the controls that can be met on the same page. The remaining tests
 * cover the ampersand rules for captions: removing the mark of an access key and putting one in.
 */
#include "form/control_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "form/control_catalogue.hpp"

namespace talverk::form {
namespace {

// Tells members of a control array apart in failure messages: "TKOrderCombo(2)" for an indexed
// row, the bare name for one without an index.
std::string Described(const ControlRow& row) {
    return std::string(row.name) +
           (row.index == kNoIndex ? "" : "(" + std::to_string(row.index) + ")");
}

// Every control a user meets on a page, its own and those outside the pages, tabs included, has a
// name of its own there.
TEST(ControlNames, EveryFocusableControlHasANameUniqueOnItsPage) {
    for (int page = 0; page < static_cast<int>(kTabCaptions.size()); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::map<std::string, std::string> named;
        // Tab captions go in first, so a control that shares its name with a tab is reported too.
        for (const std::string_view tab : kTabCaptions) {
            named.emplace(WithoutMnemonic(tab), "a tab");
        }
        for (const ControlRow& row : kControlCatalogue) {
            // The tab control is left out because its captions are already in the map.
            // Window-level controls are compared again on every page, since they are met together
            // with each page's own.
            if (!TakesFocus(row.kind) || row.kind == ControlKind::kTabControl ||
                (row.page != page && row.page != kWindowLevel)) {
                continue;
            }
            const std::string name = ControlName(row);
            EXPECT_FALSE(name.empty()) << Described(row);
            // emplace keeps the existing entry when the name is taken and returns it, which lets
            // the message name both controls.
            const auto [earlier, added] = named.emplace(name, Described(row));
            EXPECT_TRUE(added) << Described(row) << " and " << earlier->second << " are both \""
                               << name << '"';
        }
    }
}

TEST(ControlNames, NamesAsAUserHearsThem) {
    const struct {
        // Refers to the catalogue's own entry; the address checks further down also rely on Row
        // giving out references into the catalogue.
        const ControlRow& row;
        std::string_view name;
    } kCases[] = {
        {Row("ReadEEPROMCmdBtn"), "Read from EEPROM"},
        {Row("ALTModeCheck"), "ALT Mode"},
        {Row("ChangeCRCodeOption", 0), "Change"},
        // Beside the "Default Setting" button, and in one frame with "Disable" of another.
        {Row("ResetDefaultCmd"), "Default Setting"},
        {Row("ChangeCRCodeOption", 1), "Change Carriage Return Code Default Setting"},
        {Row("SendControlOption", 2), "Send Control Disable"},
        {Row("ExpDateSeparatorOption", 1), "Exp Date Separator Disable"},
        {Row("EnableTKCombo"), "Set Enable Tracks"},
        {Row("TKOrderCombo", 2), "Third"},
        {Row("FieldOrderCombo", 0), "1st"},
        {Row("CRCodeText"), "Change Carriage Return Code"},
        {Row("SetKeyText"), "Send Control"},
        {Row("PrefixText", 1), "TK2 Prefix"},
        {Row("SuffixText", 2), "TK3 Suffix"},
        // Its check box says "Preamble Eanble".
        {Row("PreambleText"), "Preamble"},
        {Row("BlockCombo", 8), "TK3 Block C"},
        {Row("StartText", 4), "TK2 Block B Start"},
        {Row("EndText", 0), "TK1 Block A End"},
        {Row("Text1"), "Caution"},
        {Row("ManualSettingText"), "Manual Setting Text"},
        {Row("Label1"), ""},
        {Row("SetMagStringFrame"), ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ControlName(c.row), c.name) << Described(c.row);
    }
}

TEST(ControlNames, EachLabelBesideAControlNamesIt) {
    // Maps each label to the control it names. Both are identified by their address in the
    // catalogue, so the rows must be taken by reference in the loops.
    std::map<const ControlRow*, const ControlRow*> named;
    for (const ControlRow& row : kControlCatalogue) {
        if (const ControlRow* label = NamingLabel(row)) {
            EXPECT_EQ(label->kind, ControlKind::kLabel) << Described(row);
            // A failed insertion means that another control already claimed this label.
            EXPECT_TRUE(named.emplace(label, &row).second)
                << Described(*label) << " names two controls";
        }
    }
    EXPECT_EQ(named.at(&Row("Label7")), &Row("TKOrderCombo", 1));
    EXPECT_EQ(named.at(&Row("Label9", 5)), &Row("StartText", 5));
    EXPECT_EQ(named.at(&Row("Label10", 5)), &Row("EndText", 5));
    // These two have no label of their own and get their names another way.
    EXPECT_EQ(NamingLabel(Row("PrefixText", 0)), nullptr);
    EXPECT_EQ(NamingLabel(Row("CRCodeText")), nullptr);
    // The legend on page 1 names no control.
    for (const ControlRow& row : kControlCatalogue) {
        // The reverse direction: apart from the legend, a label that no control claims is an
        // error, for instance after a control was moved or renamed.
        if (row.kind == ControlKind::kLabel && row.name != "AbbrLabel") {
            EXPECT_TRUE(named.contains(&row)) << Described(row) << " names nothing";
        }
    }
}

// A single ampersand is dropped, a doubled one becomes one, and one at the very end has no letter
// to mark and stays.
TEST(ControlNames, WithoutMnemonicKeepsADoubledAmpersand) {
    EXPECT_EQ(WithoutMnemonic("Set Interface && Magnetic String"),
              "Set Interface & Magnetic String");
    EXPECT_EQ(WithoutMnemonic("&Load"), "Load");
    EXPECT_EQ(WithoutMnemonic("Save &to File"), "Save to File");
    EXPECT_EQ(WithoutMnemonic("Tail&"), "Tail&");
}

// The toolkit shows a button's caption as the catalogue gives it, one letter underlined.
TEST(ControlNames, AccessKeyMarksOneLetterOfAButtonsCaption) {
    EXPECT_EQ(WithAccessKey(Row("OpenFileCmdBtn"), "Load from File"), "&Load from File");
    // The marked letter belongs to the row and need not be the first of the caption.
    EXPECT_EQ(WithAccessKey(Row("ClearCmdBtn"), "Clear"), "Cl&ear");
    // An ampersand in the text itself is doubled so that it isn't taken for the mark.
    EXPECT_EQ(WithAccessKey(Row("ReadEEPROMCmdBtn"), "Load & Read"), "Load && &Read");
    // A check box gets no access key here, but its ampersand is still doubled.
    EXPECT_EQ(WithAccessKey(Row("BuzzerCheck"), "A & B"), "A && B");
    for (const ControlRow& row : kControlCatalogue) {
        if (row.kind == ControlKind::kButton) {
            const std::string marked = WithAccessKey(row, row.caption);
            // Exactly one holds only while no button caption contains an ampersand itself, as that
            // would be doubled and counted as well.
            EXPECT_EQ(std::ranges::count(marked, '&'), 1) << marked;
            EXPECT_EQ(WithoutMnemonic(marked), row.caption);
        }
    }
}

}  // namespace
}  // namespace talverk::form
