#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "image/config_image.hpp"
#include "image/layout.hpp"

namespace talverk::image {

// How stored values number the items of the window's lists and the buttons of its option groups,
// as a window that has shown the factory settings shows them. List positions and options count
// from 0; a list showing nothing is at kNoItem. Fields whose value is their item or option number
// (RequiredTK, CRMode, KBConfig, the FieldOrder slots) need no mapping and are read with Get from
// layout.hpp. The setters take a position of their list.
inline constexpr int kNoItem = -1;

// What the window says in its Status panel of a stored value no list can show (it shows nothing
// after it) and of a block position its boxes refuse (the block is switched off).
inline constexpr std::string_view kDataError = "Data error";
inline constexpr std::string_view kInputDataError = "Input data error";

// "25", "40", "60", "80", "120".
inline constexpr int kKBSpeedItemCount = 5;
inline constexpr int kKBSpeed120Item = 4;
int KBSpeedItem(const ConfigImage& image);
void SetKBSpeedItem(ConfigImage& image, int item);

// One item per non-empty track set, so no track shows no item.
int EnabledTKItem(const ConfigImage& image);
void SetEnabledTKItem(ConfigImage& image, int item);

// "US" to "Danish"; country value 0 shows no item. nullopt: a value the list cannot show.
inline constexpr int kCountryItemCount = 10;
std::optional<int> CountryItem(const ConfigImage& image);
void SetCountryItem(ConfigImage& image, int item);

// "", "DMV", "AAMVA", "ISO", "Trade Show"; the empty item is a block switched off. nullopt: a
// format the list cannot show.
inline constexpr int kBlockFormatItemCount = 5;
inline constexpr int kTradeShowItem = 4;
std::optional<int> BlockFormatItem(const ConfigImage& image, std::size_t record);
void SetBlockFormatItem(ConfigImage& image, std::size_t record, int item);

// A block start or end its text box keeps, as a number of any form the box may be given.
constexpr bool IsBlockPosition(double position) {
    return position >= kBlockPositionMin && position <= kBlockPositionMax;
}

// "", "Track 1", "Track 2", "Track 3" in the "First", "Second" and "Third" lists. All slots 0 is
// the order 1, 2, 3; a blank first slot shows "Track 1", and an empty "Second" empties "Third".
std::array<int, kOrderSlotCount> TrackOrderItems(const ConfigImage& image);

// Field output shows on only with a first field; the window switches it off otherwise, and with
// it the fields and the "MMYY" format.
bool FieldOutputOn(const ConfigImage& image);
// "YYMM", "MMYY".
int ExpDateFormatOption(const ConfigImage& image);

// "Change" with a held key (CRCode, ExpDateSeparator), or "Default Setting" / "Disable".
inline constexpr int kChangeKeyOption = 0;
inline constexpr int kNoKeyOption = 1;
int HeldKeyOption(std::uint8_t key);

// "Set Key" with the send key's box, "Any Key", "Disable".
inline constexpr int kSetKeyOption = 0;
inline constexpr int kAnyKeyOption = 1;
inline constexpr int kDisableSendOption = 2;
int SendControlOption(const ConfigImage& image);

}  // namespace talverk::image
