/*
 * Ties each block row's check box, format list and position boxes to its record in the image. The
 * handlers also set other controls, whose change handlers may run in turn: a bad position blanks
 * the list, and the blank list clears the check box. The handlers capture this, so the object must
 * outlive their use.
 */
#include "editor/block_output_order.hpp"

#include "editor/block_position.hpp"
#include "editor/editor_messages.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"

namespace talverk::editor {

BlockOutputOrder::BlockOutputOrder(form::MainForm& form, image::ConfigImage& image)
    : form_(form), image_(image) {
    for (std::size_t row = 0; row < form::kBlockCount; ++row) {
        form_.BlockOutputOrderCheck[row].onChange([this, row] { checkClicked(row); });
        form_.BlockCombo[row].onChange([this, row] { formatChosen(row); });
        form_.StartText[row].onChange(
            [this, row] { positionTyped(row, form_.StartText[row], image::BlockStartField(row)); });
        form_.EndText[row].onChange(
            [this, row] { positionTyped(row, form_.EndText[row], image::BlockEndField(row)); });
    }
}

void BlockOutputOrder::SyncBlockControls(std::size_t row) {
    const bool on = form_.BlockOutputOrderCheck[row].checked();
    form_.BlockCombo[row].setEnabled(on);
    form_.StartText[row].setEnabled(on);
    form_.EndText[row].setEnabled(on);
}

// Emptying the boxes leaves the stored positions alone, because positionTyped ignores empty text.
void BlockOutputOrder::checkClicked(std::size_t row) {
    SyncBlockControls(row);
    // A row switched on is written as the user picks a format and types positions.
    if (form_.BlockOutputOrderCheck[row].checked()) {
        return;
    }
    form_.StartText[row].setText({});
    form_.EndText[row].setText({});
    form::DropDownList& format = form_.BlockCombo[row];
    // Read before the list is set, since afterwards the position would be 0 in either case.
    const bool showedBlank = format.position() == 0;
    format.setPosition(0);
    // The format is switched off even when the list already showed the blank item.
    if (showedBlank) {
        formatChosen(row);
    }
}

void BlockOutputOrder::formatChosen(std::size_t row) {
    const int position = form_.BlockCombo[row].position();
    if (position == image::kNoItem) {
        return;
    }
    image::SetBlockFormatItem(image_, row, position);
    if (position == 0) {
        form_.BlockOutputOrderCheck[row].setChecked(false);
    }
}

// Typing "12.5" stores 12, as halves go to the even number; "110" is out of range, so the box is
// emptied and the image keeps its old position.
void BlockOutputOrder::positionTyped(std::size_t row, form::TextBox& box, image::Field field) {
    if (box.text().empty()) {
        return;
    }
    if (const auto position = ParseBlockPosition(box.text())) {
        image::Set(image_, field, *position);
        return;
    }
    box.setText({});
    form_.StatusBar.ShowStatus(kInputDataError);
    form_.BlockCombo[row].setPosition(0);
}

}  // namespace talverk::editor
