/*
 * Holds the fixed texts that FillControlLists copies into the form's lists. A list reports its
 * choice as a position, which is an index into one of these arrays, so inserting or moving an item
 * changes what an existing position means.
 */
#pragma once

#include <array>
#include <string_view>

namespace talverk::form {

// Items of the window's drop-down lists, in order. An empty text is a real first item.
inline constexpr std::array<std::string_view, 7> kEnableTKItems{
    "TK1", "TK2", "TK1 & 2", "TK3", "TK1 & 3", "TK2 & 3", "TK1 & 2 & 3"};
// With "Any tracks" first, the position is a bit mask: TK1 adds 1, TK2 adds 2, TK3 adds 4. "TK1 &
// 3" is at 5 here but at 4 in kEnableTKItems, which has no entry for zero.
inline constexpr std::array<std::string_view, 8> kRequireTKItems{
    "Any tracks", "TK1", "TK2", "TK1 & 2", "TK3", "TK1 & 3", "TK2 & 3", "TK1 & 2 & 3"};
// The position is not the number shown: "60" is at position 2.
inline constexpr std::array<std::string_view, 5> kKBSpeedItems{"25", "40", "60", "80", "120"};
inline constexpr std::array<std::string_view, 4> kCRItems{"No CR", "After all track",
                                                          "After all data", "Each track"};
inline constexpr std::array<std::string_view, 10> kCountryItems{
    "US",    "German", "French",     "UK English", "Spanish",
    "Italy", "Dutch",  "Portuguese", "Swedish",    "Danish"};
inline constexpr std::array<std::string_view, 5> kBlockItems{"", "DMV", "AAMVA", "ISO",
                                                             "Trade Show"};
inline constexpr std::array<std::string_view, 4> kFieldOrderItems{"", "Name", "Account",
                                                                  "Expire Date"};
inline constexpr std::array<std::string_view, 4> kTKOrderItems{"", "Track 1", "Track 2", "Track 3"};

}  // namespace talverk::form
