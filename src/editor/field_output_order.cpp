/*
 * Leads the user through three field lists in turn and writes each choice to its slot in the
 * image. A field chosen in the first list opens the second, one in the second opens the third, and
 * one in the third returns to the first. The check box switches the whole group, and blanking the
 * first list clears that box. The date format and separator options are connected here as well.
 */
#include "editor/field_output_order.hpp"

#include <cstdint>

#include "editor/connect_fields.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"

namespace talverk::editor {
namespace {

constexpr std::size_t kFirst = 0;
constexpr std::size_t kSecond = 1;
constexpr std::size_t kThird = 2;
constexpr int kChangeOption = 0;

}  // namespace

FieldOutputOrder::FieldOutputOrder(form::MainForm& form, image::ConfigImage& image,
                                   keys::KeySequences& sequences, events::EventPump& pump)
    : form_(form), image_(image), sequences_(sequences), pump_(pump) {
    form_.FieldOutputCheck.onChange([this] { fieldOutputClicked(); });
    for (std::size_t list = 0; list < form::kFieldCount; ++list) {
        form_.FieldOrderCombo[list].onChange([this, list] { fieldChosen(list); });
    }
    ConnectOptions(form_.ExpDateFormatOption, image_, image::kExpDateFormat);
    // The separator is written when a key is typed into the box.
    ConnectKeyBoxOptions(form_.ExpDateSeparatorOption, kChangeOption, form_.ExpDateSeparatorText,
                         [this](int) {
                             // Both copies must go: ControlsToImage later writes the held
                             // separator over this field, so a key left in the sequences would
                             // come back.
                             image::Set(image_, image::kExpDateSeparator, 0);
                             sequences_.ClearSeparator();
                         });
}

// Switching on enables the first list alone, as the others open through fieldChosen; switching off
// disables all three.
void FieldOutputOrder::SyncFieldOrderCombos() {
    if (form_.FieldOutputCheck.checked()) {
        form_.FieldOrderCombo[kFirst].setEnabled(true);
        return;
    }
    for (form::DropDownList& list : form_.FieldOrderCombo) {
        // Handling pending events here means other handlers may run between one list and the next.
        pump_.processPending();
        list.setEnabled(false);
    }
}

void FieldOutputOrder::fieldOutputClicked() {
    if (form_.FieldOutputCheck.checked()) {
        image::Set(image_, image::kFieldOutput, 1);
    } else {
        for (form::DropDownList& list : form_.FieldOrderCombo) {
            list.setPosition(0);
        }
        // Off means no fields and the "YYMM" format as well.
        image_[image::kFieldOutput.byte] = 0;
    }
    SyncFieldOrderCombos();
}

// Choosing item 2 in the first list stores 2 in slot 0, disables that list and enables the second.
// A list showing no item changes nothing.
void FieldOutputOrder::fieldChosen(std::size_t list) {
    const int position = form_.FieldOrderCombo[list].position();
    if (position == image::kNoItem) {
        return;
    }
    auto& lists = form_.FieldOrderCombo;
    const auto field = static_cast<std::uint8_t>(position);
    switch (list) {
        case kFirst:
            if (position == 0) {
                // Clearing the box leads to fieldOutputClicked, which blanks the other lists too.
                form_.FieldOutputCheck.setChecked(false);
                image::Set(image_, image::FieldOrderSlot(kFirst), 0);
                return;
            }
            image::Set(image_, image::FieldOrderSlot(kFirst), field);
            lists[kFirst].setEnabled(false);
            lists[kSecond].setEnabled(true);
            return;
        case kSecond:
            if (position == 0) {
                image::Set(image_, image::FieldOrderSlot(kSecond), 0);
                // A blank second field also blanks the third, so no field follows a gap. The slot
                // is written directly as well, so it ends at 0 even if the list was already blank.
                lists[kThird].setPosition(0);
                image::Set(image_, image::FieldOrderSlot(kThird), 0);
                return;
            }
            image::Set(image_, image::FieldOrderSlot(kSecond), field);
            lists[kFirst].setEnabled(false);
            lists[kSecond].setEnabled(false);
            lists[kThird].setEnabled(true);
            return;
        default:
            image::Set(image_, image::FieldOrderSlot(kThird), field);
            // A blank third field is stored too, but leaves the lists enabled as they were.
            if (position != 0) {
                lists[kFirst].setEnabled(true);
                lists[kSecond].setEnabled(false);
                lists[kThird].setEnabled(false);
            }
            return;
    }
}

}  // namespace talverk::editor
