/*
 * Brings a newly built form to its starting state in one pass. The check boxes and option groups
 * are only read here, and their present settings decide which dependent boxes and lists get
 * disabled. The lists receive their items from the constant arrays and end up showing none of
 * them.
 */
#include "form/fill_control_lists.hpp"

#include <span>
#include <string_view>

#include "form/control_catalogue.hpp"

namespace talverk::form {
namespace {

// One-way on purpose: when the governor is set the control keeps whatever state it had, so a
// control disabled earlier stays disabled.
void DisableUnless(bool governorSet, Control& control) {
    if (!governorSet) {
        control.setEnabled(false);
    }
}

// Lists are never tab stops, so Tab always reaches the key boxes.
void Fill(DropDownList& list, std::span<const std::string_view> items) {
    // setItems also resets the position to kNoPosition, so a position has to be set after filling,
    // not before.
    list.setItems(items);
    list.setTabStop(false);
}

}  // namespace

void FillControlLists(MainForm& form) {
    for (std::size_t track = 0; track < kTrackCount; ++track) {
        form.PrefixText[track].setToolTip(kKeyBoxToolTip);
        form.SuffixText[track].setToolTip(kKeyBoxToolTip);
        DisableUnless(form.PrefixCheck[track].checked(), form.PrefixText[track]);
        DisableUnless(form.SuffixCheck[track].checked(), form.SuffixText[track]);
    }
    form.PreambleText.setToolTip(kKeyBoxToolTip);
    DisableUnless(form.PreambleCheck.checked(), form.PreambleText);
    form.PostambleText.setToolTip(kKeyBoxToolTip);
    DisableUnless(form.PostambleCheck.checked(), form.PostambleText);

    form.SetKeyText.setToolTip(kKeyBoxToolTip);
    form.CRCodeText.setToolTip(kKeyBoxToolTip);
    form.ExpDateSeparatorText.setToolTip(kKeyBoxToolTip);

    form.AbbrLabel.setCaption(kKeyLegend);

    // In these three groups the first option, index 0, is the one that uses the text box. With
    // SendControlOption at 1 or 2, for example, SetKeyText is disabled.
    DisableUnless(form.ChangeCRCodeOption.selected() == 0, form.CRCodeText);
    DisableUnless(form.SendControlOption.selected() == 0, form.SetKeyText);
    DisableUnless(form.ExpDateSeparatorOption.selected() == 0, form.ExpDateSeparatorText);

    Fill(form.EnableTKCombo, kEnableTKItems);
    Fill(form.RequireTKCombo, kRequireTKItems);
    Fill(form.KBSpeedCombo, kKBSpeedItems);
    Fill(form.CRCombo, kCRItems);
    Fill(form.CountryCombo, kCountryItems);

    for (std::size_t block = 0; block < kBlockCount; ++block) {
        Fill(form.BlockCombo[block], kBlockItems);
        // Each block has its own check box, which governs the list and both text boxes of the same
        // index.
        const bool on = form.BlockOutputOrderCheck[block].checked();
        DisableUnless(on, form.BlockCombo[block]);
        DisableUnless(on, form.StartText[block]);
        DisableUnless(on, form.EndText[block]);
    }
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        Fill(form.FieldOrderCombo[field], kFieldOrderItems);
        // A single check box governs all the field lists, unlike the blocks above.
        DisableUnless(form.FieldOutputCheck.checked(), form.FieldOrderCombo[field]);
    }
    for (std::size_t slot = 0; slot < kTrackCount; ++slot) {
        Fill(form.TKOrderCombo[slot], kTKOrderItems);
    }
}

}  // namespace talverk::form
