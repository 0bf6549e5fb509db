#pragma once

#include <cstddef>

#include "events/event_pump.hpp"
#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::editor {

// The "Field Output Order", "Exp Date Format" and "Exp Date Separator" frames, writing bytes 94
// and 95. The three field lists guide the user one at a time: a field chosen in one list locks it
// and opens the next, and the third opens the first again. A field may be chosen twice.
class FieldOutputOrder {
  public:
    FieldOutputOrder(form::MainForm& form, image::ConfigImage& image, keys::KeySequences& sequences,
                     events::EventPump& pump);
    FieldOutputOrder(const FieldOutputOrder&) = delete;
    FieldOutputOrder& operator=(const FieldOutputOrder&) = delete;

    // Opens the first list while field output is on; closes all three while it is off, letting
    // pending window events run before each.
    void SyncFieldOrderCombos();

  private:
    void fieldOutputClicked();
    void fieldChosen(std::size_t list);

    form::MainForm& form_;
    image::ConfigImage& image_;
    keys::KeySequences& sequences_;
    events::EventPump& pump_;
};

}  // namespace talverk::editor
