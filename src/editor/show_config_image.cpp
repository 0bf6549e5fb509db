#include "editor/show_config_image.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_messages.hpp"
#include "editor/sequence_controls.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"
#include "keys/key_text.hpp"

namespace talverk::editor {
namespace {

using image::ConfigImage;
using image::Get;
using image::IsOn;

// Boxes and options set here leave the tab order, as their handlers' controls do.
void Show(form::CheckBox& box, bool checked) {
    box.setChecked(checked);
    box.setTabStop(false);
}

void Show(form::OptionGroup& group, int option) {
    group.select(option);
    group[static_cast<std::size_t>(option)].setTabStop(false);
}

class ImageToControls {
  public:
    ImageToControls(form::MainForm& form, ConfigImage& image, keys::KeySequences& sequences)
        : form_(form), image_(image), sequences_(sequences) {}

    void run() {
        if (!countryAndAltMode()) {
            return dataError();
        }
        interfaceAndTracks();
        trackOrder();
        Show(form_.SetKBConfigOption, Get(image_, image::kKBConfig));
        heldKey(keys::HeldKey::kCRCode, form_.ChangeCRCodeOption, image::kCRCode);
        if (!blocks()) {
            return dataError();
        }
        sendControl();
        fieldOutput();
        heldKey(keys::HeldKey::kSeparator, form_.ExpDateSeparatorOption, image::kExpDateSeparator);
        Show(form_.RawDataCheck, IsOn(image_, image::kRawDataMode));
        keySequences();
    }

  private:
    // The controls stay as the stop left them, but what the steps after it would have loaded
    // is taken as stored, so a save or write gives back the file's sequences and held keys and
    // never those of the settings shown before.
    void dataError() {
        form_.StatusBar.ShowStatus(kDataError);
        for (image::Sequence sequence : image::kAllSequences) {
            loadSequence(sequence);
        }
        sequences_.keepHeldValue(keys::HeldKey::kCRCode, Get(image_, image::kCRCode));
        sequences_.keepHeldValue(keys::HeldKey::kSeparator, Get(image_, image::kExpDateSeparator));
    }

    void loadSequence(image::Sequence sequence) {
        keys::SequenceBuffer& buffer = sequences_.buffer(sequence);
        std::ranges::copy(image::SequenceBytes(image_, sequence), buffer.bytes.begin());
        buffer.cursor = 0;
    }

    bool countryAndAltMode() {
        const std::optional<int> country = image::CountryItem(image_);
        if (!country) {
            return false;
        }
        form_.CountryCombo.setPosition(*country);
        const bool altMode = IsOn(image_, image::kAltModeBit);
        Show(form_.ALTModeCheck, altMode);
        // Also when the box did not change: it empties every sequence and held key.
        sequences_.SetAltMode(altMode);
        return true;
    }

    void interfaceAndTracks() {
        form_.KBSpeedCombo.setPosition(image::KBSpeedItem(image_));
        Show(form_.SSESCheck, IsOn(image_, image::kTransmitSSES));
        Show(form_.CAPSCheck, IsOn(image_, image::kCapsLock));
        form_.EnableTKCombo.setPosition(image::EnabledTKItem(image_));
        form_.RequireTKCombo.setPosition(Get(image_, image::kRequiredTK));
        form_.CRCombo.setPosition(Get(image_, image::kCRMode));
        Show(form_.BuzzerCheck, IsOn(image_, image::kBuzzer));
        Show(form_.OutputCRCheck, IsOn(image_, image::kOutputCR));
    }

    void trackOrder() {
        auto& lists = form_.TKOrderCombo;
        for (form::DropDownList& list : lists) {
            list.setEnabled(true);
        }
        const auto shown = image::TrackOrderItems(image_);
        lists[0].setPosition(shown[0]);
        lists[1].setPosition(shown[1]);
        // An empty third item is the slot read again: emptying "Second" has cleared it, while a
        // "Second" that was empty already leaves it to the third list's handler to refuse.
        lists[2].setPosition(shown[2] != 0 ? shown[2] : Get(image_, image::TrackOrderSlot(2)));
    }

    void heldKey(keys::HeldKey field, form::OptionGroup& option, image::Field stored) {
        const std::uint8_t value = Get(image_, stored);
        Show(option, image::HeldKeyOption(value));
        sequences_.holdKey(field, value, keys::HeldKeyText(value, sequences_.AltMode()));
    }

    bool blocks() {
        for (std::size_t row = 0; row < form::kBlockCount; ++row) {
            const std::optional<int> format = image::BlockFormatItem(image_, row);
            if (format == 0) {
                Show(form_.BlockOutputOrderCheck[row], false);
                form_.StartText[row].setText({});
                form_.EndText[row].setText({});
                continue;
            }
            Show(form_.BlockOutputOrderCheck[row], true);
            if (!format) {
                return false;
            }
            form_.BlockCombo[row].setPosition(*format);
            // Each box checks its number again; a failing start still lets the end be shown.
            form_.StartText[row].setText(std::to_string(Get(image_, image::BlockStartField(row))));
            form_.EndText[row].setText(std::to_string(Get(image_, image::BlockEndField(row))));
        }
        return true;
    }

    void sendControl() {
        Show(form_.SendControlOption, image::SendControlOption(image_));
        form_.SetKeyText.setText(keys::SendKeyText(image_));
    }

    // Each step reads byte 94 afresh: switching field output off zeroes it.
    void fieldOutput() {
        Show(form_.FieldOutputCheck, IsOn(image_, image::kFieldOutput));
        const auto slot = [this](std::size_t at) { return Get(image_, image::FieldOrderSlot(at)); };
        form_.FieldOrderCombo[0].setPosition(slot(0));
        if (!image::FieldOutputOn(image_)) {
            Show(form_.FieldOutputCheck, false);
        }
        form_.FieldOrderCombo[1].setPosition(slot(1));
        form_.FieldOrderCombo[2].setPosition(slot(2));
        Show(form_.ExpDateFormatOption, image::ExpDateFormatOption(image_));
    }

    void keySequences() {
        for (image::Sequence sequence : image::kAllSequences) {
            loadSequence(sequence);
            sequences_.show(sequence);
            Show(EnableCheck(form_, sequence), image::SequenceOn(image_, sequence));
        }
    }

    form::MainForm& form_;
    ConfigImage& image_;
    keys::KeySequences& sequences_;
};

}  // namespace

void ShowConfigImage(form::MainForm& form, ConfigImage& image, keys::KeySequences& sequences) {
    ImageToControls(form, image, sequences).run();
}

}  // namespace talverk::editor
