#include "editor/interface_settings.hpp"

#include <cstdint>

#include "editor/connect_fields.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"

namespace talverk::editor {
namespace {

constexpr int kSetKeyOption = 0;
constexpr int kAnyKeyOption = 1;
constexpr int kChangeCRCodeOption = 0;

}  // namespace

InterfaceSettings::InterfaceSettings(form::MainForm& form, image::ConfigImage& image,
                                     keys::KeySequences& sequences)
    : form_(form), image_(image), sequences_(sequences) {
    // The ALT bit shares the byte with the country and keeps its value.
    ConnectPosition(form_.CountryCombo, image_, image::SetCountryItem);
    ConnectPosition(form_.KBSpeedCombo, image_, image::SetKBSpeedItem);
    form_.ALTModeCheck.onChange([this] { sequences_.SetAltMode(form_.ALTModeCheck.checked()); });
    ConnectBit(form_.BuzzerCheck, image_, image::kBuzzer);
    ConnectOptions(form_.SetKBConfigOption, image_, image::kKBConfig);
    // The key typed into the box writes the send key.
    ConnectKeyBoxOptions(
        form_.SendControlOption, kSetKeyOption, form_.SetKeyText, [this](int option) {
            image::Set(image_, image::kOutKey,
                       option == kAnyKeyOption ? image::kOutKeyAnyKey : image::kOutKeyDisable);
        });
    // The key typed into the box sets the code.
    ConnectKeyBoxOptions(form_.ChangeCRCodeOption, kChangeCRCodeOption, form_.CRCodeText,
                         [this](int) {
                             image::Set(image_, image::kCRCode, 0);
                             sequences_.ClearCRCode();
                         });
}

}  // namespace talverk::editor
