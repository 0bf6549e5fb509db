#pragma once

#include "form/main_form.hpp"
#include "image/layout.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::editor {

// The enable check boxes of the eight key sequences, the tab strip's focus rule and the
// "Manual Setting" page. A sequence box is enabled exactly while its check box is ticked;
// unticking empties the sequence, ticking starts a new capture run but keeps the sequence.
class StringEditing {
  public:
    StringEditing(form::MainForm& form, keys::KeySequences& sequences);
    StringEditing(const StringEditing&) = delete;
    StringEditing& operator=(const StringEditing&) = delete;

    // SyncPrefixText, SyncSuffixText, SyncPreambleText and SyncPostambleText in one: brings a
    // box's enabled state in line with its check box; true when it is ticked. A ticked box leaves
    // the tab order, so Tab reaches it as a key.
    bool sync(image::Sequence sequence);

  private:
    void checkClicked(image::Sequence sequence);
    void focusManualSettingOnItsPage();

    form::MainForm& form_;
    keys::KeySequences& sequences_;
};

}  // namespace talverk::editor
