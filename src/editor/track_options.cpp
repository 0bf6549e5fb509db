/*
 * Writes the magnetic track choices of the form into the configuration image as they change. Most
 * controls are bound straight to one field, but the three track order lists share one byte and
 * depend on each other. Their changes go through trackOrderChosen, which turns a stored 0 into the
 * spelled-out order and back, around applyTrackOrder, which enables the lists and sets the slots.
 */
#include "editor/track_options.hpp"

#include "editor/connect_fields.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"

namespace talverk::editor {
namespace {

constexpr std::size_t kFirst = 0;
constexpr std::size_t kSecond = 1;
constexpr std::size_t kThird = 2;
// Byte 92 with the Second and Third slots cleared.
constexpr std::uint8_t kKeepFirstSlotAndConfig = 0xC3;

}  // namespace

TrackOptions::TrackOptions(form::MainForm& form, image::ConfigImage& image)
    : form_(form), image_(image) {
    ConnectPosition(form_.EnableTKCombo, image_, image::SetEnabledTKItem);
    ConnectPosition(form_.RequireTKCombo, image_, image::kRequiredTK);
    ConnectPosition(form_.CRCombo, image_, image::kCRMode);
    ConnectBit(form_.SSESCheck, image_, image::kTransmitSSES);
    ConnectBit(form_.CAPSCheck, image_, image::kCapsLock);
    ConnectBit(form_.OutputCRCheck, image_, image::kOutputCR);
    ConnectBit(form_.RawDataCheck, image_, image::kRawDataMode);
    for (std::size_t list = 0; list < form::kTrackCount; ++list) {
        form_.TKOrderCombo[list].onChange([this, list] { trackOrderChosen(list); });
    }
}

void TrackOptions::trackOrderChosen(std::size_t list) {
    const int position = form_.TKOrderCombo[list].position();
    // A list left without a selection changes nothing in the image.
    if (position == image::kNoItem) {
        return;
    }
    if (orderRunning_) {
        applyTrackOrder(list, position);
        return;
    }
    // The reader reads a byte of 0 as the order 1, 2, 3; the editor works on the spelled-out form.
    std::uint8_t& order = image_[image::kTrackOrder.byte];
    if (order == 0) {
        order = image::kExplicitDefaultTrackOrder;
    }
    orderRunning_ = true;
    applyTrackOrder(list, position);
    orderRunning_ = false;
    // The reference sees what applyTrackOrder wrote, so an order spelled out as 1, 2, 3 is stored
    // as 0 again. A byte that was 0 and was not changed by the choice also returns to 0 here.
    if (order == image::kExplicitDefaultTrackOrder) {
        order = 0;
    }
}

void TrackOptions::applyTrackOrder(std::size_t list, int position) {
    auto& lists = form_.TKOrderCombo;
    const auto slot = static_cast<std::uint8_t>(position);
    switch (list) {
        case kFirst:
            if (position == 0) {
                // The slots and the last first track keep their values; only the two later lists
                // are locked.
                lists[kSecond].setEnabled(false);
                lists[kThird].setEnabled(false);
                return;
            }
            lists[kSecond].setEnabled(true);
            image::Set(image_, image::TrackOrderSlot(kFirst), slot);
            lastFirstTrack_ = static_cast<std::int16_t>(position);
            return;
        case kSecond:
            if (position == 0) {
                lists[kThird].setEnabled(false);
                // If this changes "Third", its handler runs nested, finds "Second" at 0 and
                // returns without writing. Both slots are then cleared by the mask below: 0xC3 is
                // 1100 0011, so bits 2 to 5 go to 0 and the others stay.
                lists[kThird].setPosition(0);
                image_[image::kTrackOrder.byte] &= kKeepFirstSlotAndConfig;
                return;
            }
            lists[kThird].setEnabled(true);
            image::Set(image_, image::TrackOrderSlot(kSecond), slot);
            return;
        default:
            if (lists[kSecond].position() == 0) {
                lists[kThird].setPosition(0);
                lists[kThird].setEnabled(false);
                return;
            }
            image::Set(image_, image::TrackOrderSlot(kThird), slot);
            return;
    }
}

}  // namespace talverk::editor
