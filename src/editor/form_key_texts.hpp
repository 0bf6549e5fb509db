#pragma once

#include <string_view>

#include "form/main_form.hpp"
#include "image/layout.hpp"
#include "keys/key_box_texts.hpp"

namespace talverk::editor {

// Puts what the key subsystem shows into the window's key boxes.
class FormKeyTexts final : public keys::KeyBoxTexts {
  public:
    explicit FormKeyTexts(form::MainForm& form) : form_(form) {}

    void showSequence(image::Sequence sequence, std::string_view text) override;
    void showHeldKey(keys::HeldKey field, std::string_view text) override;
    void showSendKey(std::string_view text) override;
    // The keyboard country means nothing to character codes, so it is locked in ALT mode.
    void showKeyEntryMode(bool altMode) override;

  private:
    form::MainForm& form_;
};

}  // namespace talverk::editor
