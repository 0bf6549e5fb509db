#pragma once

#include <cstddef>

#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "image/layout.hpp"

namespace talverk::editor {

// The nine rows of the "Block Output Order" frame. A row is on while its box is ticked; then its
// format list and position boxes are enabled and write the row's block record as they change. A
// position that is no number in 1..109 is never stored: its box is emptied, "Input data error"
// shown, and the row switched off if it had a format. Switching a row off keeps its positions.
class BlockOutputOrder {
  public:
    BlockOutputOrder(form::MainForm& form, image::ConfigImage& image);
    BlockOutputOrder(const BlockOutputOrder&) = delete;
    BlockOutputOrder& operator=(const BlockOutputOrder&) = delete;

    // Enables the row's list and boxes while its box is ticked, disables them otherwise.
    void SyncBlockControls(std::size_t row);

  private:
    void checkClicked(std::size_t row);
    void formatChosen(std::size_t row);
    void positionTyped(std::size_t row, form::TextBox& box, image::Field field);

    form::MainForm& form_;
    image::ConfigImage& image_;
};

}  // namespace talverk::editor
