#pragma once

#include "image/config_image.hpp"

namespace talverk::image {

// The factory settings: speed "80", all three tracks, SS/ES, Caps Lock, buzzer, CR after each
// track, country "US", scan-code mode; everything else off.
void FillDefaultImage(ConfigImage& defaultImage);

// Copies all 129 elements, so the spare element ends 0 as well.
void LoadDefaultImage(const ConfigImage& defaultImage, ConfigImage& configImage);

ConfigImage FactoryImage();

}  // namespace talverk::image
