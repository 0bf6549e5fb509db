/*
 * Checks the state a main form is in after its lists have been filled. The expected items are
 * written out here rather than taken from the catalogue, so a change there has to be repeated on
 * purpose. Enabled states are compared as whole sets of control addresses, so a control wrongly
 * disabled fails just like one wrongly left enabled. Filling reads the switches already set on the
 * form, which is why one test sets them beforehand.
 */
#include "form/fill_control_lists.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "form/control_catalogue.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAreArray;

TEST(FillControlLists, ListsHoldTheirItemsInOrderAndShowNone) {
    MainForm form;
    FillControlLists(form);
    using Items = std::vector<std::string>;
    const Items block{"", "DMV", "AAMVA", "ISO", "Trade Show"};
    const Items field{"", "Name", "Account", "Expire Date"};
    const Items track{"", "Track 1", "Track 2", "Track 3"};
    // Each list is paired with its items by address, so the entries refer to the form's own
    // controls.
    std::vector<std::pair<DropDownList*, Items>> lists{
        {&form.EnableTKCombo,
         {"TK1", "TK2", "TK1 & 2", "TK3", "TK1 & 3", "TK2 & 3", "TK1 & 2 & 3"}},
        {&form.RequireTKCombo,
         {"Any tracks", "TK1", "TK2", "TK1 & 2", "TK3", "TK1 & 3", "TK2 & 3", "TK1 & 2 & 3"}},
        {&form.KBSpeedCombo, {"25", "40", "60", "80", "120"}},
        {&form.CRCombo, {"No CR", "After all track", "After all data", "Each track"}},
        {&form.CountryCombo,
         {"US", "German", "French", "UK English", "Spanish", "Italy", "Dutch", "Portuguese",
          "Swedish", "Danish"}},
    };
    for (DropDownList& list : form.BlockCombo) {
        lists.push_back({&list, block});
    }
    // Both families have kFieldCount members, so one loop covers them.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        lists.push_back({&form.FieldOrderCombo[i], field});
        lists.push_back({&form.TKOrderCombo[i], track});
    }
    std::size_t listCount = 0;
    for (const Control* control : form.controls()) {
        // Adds one for each drop-down list, as the comparison converts to 0 or 1.
        listCount += control->row().kind == ControlKind::kDropDownList;
    }
    // Guards the table itself: a list added to the form without an entry above stops the test
    // here.
    ASSERT_EQ(lists.size(), listCount);
    for (const auto& [list, items] : lists) {
        SCOPED_TRACE(std::string(list->row().name) + std::to_string(list->row().index));
        EXPECT_THAT(list->items(), ElementsAreArray(items));
        EXPECT_EQ(list->position(), kNoPosition);
        EXPECT_FALSE(list->tabStop());
    }
}

std::set<const Control*> DisabledControls(const MainForm& form) {
    std::set<const Control*> disabled;
    for (const Control* control : form.controls()) {
        if (!control->enabled()) {
            disabled.insert(control);
        }
    }
    return disabled;
}

// Works for any family of controls that can be iterated. The loop must bind by reference, because
// the address of a copy would match no control on the form.
template <class Family>
void InsertAll(std::set<const Control*>& into, const Family& family) {
    for (const auto& control : family) {
        into.insert(&control);
    }
}

TEST(FillControlLists, ControlsWhoseSwitchIsOffStartDisabled) {
    MainForm form;
    FillControlLists(form);
    // On an untouched form these are exactly the controls that start disabled; the rest must stay
    // enabled.
    std::set<const Control*> expected{&form.PreambleText, &form.PostambleText, &form.CRCodeText,
                                      &form.SetKeyText, &form.ExpDateSeparatorText};
    InsertAll(expected, form.PrefixText);
    InsertAll(expected, form.SuffixText);
    InsertAll(expected, form.BlockCombo);
    InsertAll(expected, form.StartText);
    InsertAll(expected, form.EndText);
    InsertAll(expected, form.FieldOrderCombo);
    EXPECT_EQ(DisabledControls(form), expected);
}

TEST(FillControlLists, OnlyDisablesNeverEnables) {
    MainForm form;
    // The switches are set before filling, so the controls that belong to them must not be
    // disabled.
    form.PrefixCheck[1].setChecked(true);
    form.SuffixCheck[2].setChecked(true);
    form.PostambleCheck.setChecked(true);
    form.BlockOutputOrderCheck[4].setChecked(true);
    form.FieldOutputCheck.setChecked(true);
    form.ChangeCRCodeOption.select(0);
    form.SendControlOption.select(0);
    // Unlike the two choices above, this one leaves its text box disabled, so ExpDateSeparatorText
    // is still expected below.
    form.ExpDateSeparatorOption.select(1);
    // Disabled by hand although its check box is on. It has to stay that way, which would fail if
    // filling set the enabled state both ways.
    form.PrefixText[1].setEnabled(false);

    FillControlLists(form);

    std::set<const Control*> expected{
        &form.PrefixText[0], &form.PrefixText[1], &form.PrefixText[2],       &form.SuffixText[0],
        &form.SuffixText[1], &form.PreambleText,  &form.ExpDateSeparatorText};
    // Block 4 had its check box set, so its list and both text boxes are the only ones of their
    // families missing from the set.
    for (std::size_t block = 0; block < kBlockCount; ++block) {
        if (block != 4) {
            expected.insert(
                {&form.BlockCombo[block], &form.StartText[block], &form.EndText[block]});
        }
    }
    EXPECT_EQ(DisabledControls(form), expected);
}

TEST(FillControlLists, KeyBoxesExplainTheDoubleClickAndTheLegendIsSet) {
    MainForm form;
    FillControlLists(form);
    for (const Control* control : form.controls()) {
        SCOPED_TRACE(std::string(control->row().name) + std::to_string(control->row().index));
        // Goes through all controls, not only key boxes, so a tool tip given to another kind of
        // control fails as well.
        const bool keyBox = control->row().kind == ControlKind::kKeyBox;
        EXPECT_EQ(control->toolTip(), keyBox ? kKeyBoxToolTip : "");
    }
    EXPECT_EQ(form.AbbrLabel.caption(), kKeyLegend);
}

}  // namespace
}  // namespace talverk::form
