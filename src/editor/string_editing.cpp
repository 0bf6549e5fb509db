/*
 * Ties the enable check box of each key sequence to its text box and to the stored sequence. The
 * constructor attaches the handlers; a click on a check box then goes through sync, which sets the
 * box's state, before the sequence is shown, emptied or made ready for capture. The handlers keep
 * a pointer to this object, so it must live as long as the form can run them.
 */
#include "editor/string_editing.hpp"

#include <limits>

#include "editor/sequence_controls.hpp"
#include "form/control_catalogue.hpp"

namespace talverk::editor {

using image::Sequence;

StringEditing::StringEditing(form::MainForm& form, keys::KeySequences& sequences)
    : form_(form), sequences_(sequences) {
    for (Sequence sequence : image::kAllSequences) {
        EnableCheck(form_, sequence).onChange([this, sequence] { checkClicked(sequence); });
    }
    // Only the postamble box guards its text; the others are guarded when they take the focus.
    form_.PostambleText.onChange([this] {
        if (!sync(Sequence::kPostamble)) {
            form_.PostambleText.setText({});
        }
    });
    form_.SSTab1.onChange([this] {
        form_.SSTab1.setTabStop(false);
        focusManualSettingOnItsPage();
    });
    // A click on the tab already in front changes no tab, so the change handler alone would leave
    // the focus on the strip.
    form_.SSTab1.onMouseButton([this] { focusManualSettingOnItsPage(); });
    // Card data typed by the reader always lands at the end.
    form_.ManualSettingText.onChange([this] {
        form_.ManualSettingText.setSelection(std::numeric_limits<std::size_t>::max(), 0);
    });
    form_.ClearCmdBtn.onClick([this] {
        form_.ManualSettingText.setText({});
        form_.ManualSettingText.setFocus();
    });
}

bool StringEditing::sync(Sequence sequence) {
    form::KeyBox& box = SequenceBox(form_, sequence);
    if (EnableCheck(form_, sequence).checked()) {
        box.setEnabled(true);
        box.setTabStop(false);
        return true;
    }
    box.setEnabled(false);
    return false;
}

void StringEditing::checkClicked(Sequence sequence) {
    const bool on = sync(sequence);
    sequences_.show(sequence);
    if (!on) {
        sequences_.clear(sequence);
        // Shown a second time because the first show ran before the sequence was emptied.
        sequences_.show(sequence);
        return;
    }
    SequenceBox(form_, sequence).setFocus();
    sequences_.buffer(sequence).cursor = 0;
}

void StringEditing::focusManualSettingOnItsPage() {
    if (form_.SSTab1.currentTab() == form::kManualSettingTab) {
        form_.ManualSettingText.setFocus();
    }
}

}  // namespace talverk::editor
