#pragma once

#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "keys/key_sequences.hpp"

namespace talverk::editor {

// How the reader behaves as a keyboard and when it sends: country, transmit speed, ALT mode,
// buzzer, keyboard configuration, send control and the carriage-return code. The option groups
// also open or close the key box that belongs to them; what a key in a box stores is the key
// subsystem's.
class InterfaceSettings {
  public:
    InterfaceSettings(form::MainForm& form, image::ConfigImage& image,
                      keys::KeySequences& sequences);
    InterfaceSettings(const InterfaceSettings&) = delete;
    InterfaceSettings& operator=(const InterfaceSettings&) = delete;

  private:
    form::MainForm& form_;
    image::ConfigImage& image_;
    keys::KeySequences& sequences_;
};

}  // namespace talverk::editor
