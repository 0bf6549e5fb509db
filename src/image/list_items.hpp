#pragma once

#include <cstddef>
#include <optional>

#include "image/config_image.hpp"

namespace talverk::image {

// How stored values number the items of the window's lists. List positions count from 0; a list
// showing nothing is at kNoItem. Fields whose value is their item number (RequiredTK, CRMode, the
// TrackOrder and FieldOrder slots) need no mapping and are read with Get from layout.hpp.
// The setters take a position of their list.
inline constexpr int kNoItem = -1;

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

// "", "DMV", "AAMVA", "ISO", "Trade Show". nullopt: a format the list cannot show.
inline constexpr int kBlockFormatItemCount = 5;
inline constexpr int kTradeShowItem = 4;
std::optional<int> BlockFormatItem(const ConfigImage& image, std::size_t record);
void SetBlockFormatItem(ConfigImage& image, std::size_t record, int item);

}  // namespace talverk::image
