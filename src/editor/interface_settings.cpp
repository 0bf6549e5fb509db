#include "editor/interface_settings.hpp"

#include <cstdint>

#include "editor/key_box_gate.hpp"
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
    form_.CountryCombo.onChange([this] {
        if (form_.CountryCombo.position() != image::kNoItem) {
            image::SetCountryItem(image_, form_.CountryCombo.position());
        }
    });
    form_.KBSpeedCombo.onChange([this] {
        if (form_.KBSpeedCombo.position() != image::kNoItem) {
            image::SetKBSpeedItem(image_, form_.KBSpeedCombo.position());
        }
    });
    form_.ALTModeCheck.onChange([this] { sequences_.SetAltMode(form_.ALTModeCheck.checked()); });
    form_.BuzzerCheck.onChange(
        [this] { image::Set(image_, image::kBuzzer, form_.BuzzerCheck.checked() ? 1 : 0); });
    form_.SetKBConfigOption.setProcedure([this](int option) { SelectKBConfig(option); });
    form_.SendControlOption.setProcedure([this](int option) { SelectSendControl(option); });
    form_.ChangeCRCodeOption.setProcedure([this](int option) { SelectCRCodeOption(option); });
}

void InterfaceSettings::SelectKBConfig(int option) {
    form_.SetKBConfigOption[option].setTabStop(false);
    image::Set(image_, image::kKBConfig, static_cast<std::uint8_t>(option));
}

void InterfaceSettings::SelectSendControl(int option) {
    form_.SendControlOption[option].setTabStop(false);
    if (option == kSetKeyOption) {
        // The key typed into the box writes the send key.
        OpenKeyBox(form_.SetKeyText);
        return;
    }
    CloseKeyBox(form_.SetKeyText);
    image::Set(image_, image::kOutKey,
               option == kAnyKeyOption ? image::kOutKeyAnyKey : image::kOutKeyDisable);
}

void InterfaceSettings::SelectCRCodeOption(int option) {
    form_.ChangeCRCodeOption[option].setTabStop(false);
    if (option == kChangeCRCodeOption) {
        // The key typed into the box sets the code.
        OpenKeyBox(form_.CRCodeText);
        return;
    }
    CloseKeyBox(form_.CRCodeText);
    image::Set(image_, image::kCRCode, 0);
    sequences_.ClearCRCode();
}

}  // namespace talverk::editor
