#pragma once

#include <cstdint>
#include <string_view>

#include "image/layout.hpp"

namespace talverk::keys {

// The two single-key fields whose key is held until a save or write folds it into the image.
enum class HeldKey : std::uint8_t {
    kCRCode,
    kSeparator,
};

// Where the key subsystem's results become visible; the window's wiring implements it, so this
// layer never sees a control.
class KeyBoxTexts {
  public:
    virtual ~KeyBoxTexts() = default;

    virtual void showSequence(image::Sequence sequence, std::string_view text) = 0;
    virtual void showHeldKey(HeldKey field, std::string_view text) = 0;
    virtual void showSendKey(std::string_view text) = 0;
    // Character codes do not depend on the keyboard country, scan codes do.
    virtual void showKeyEntryMode(bool altMode) = 0;
};

}  // namespace talverk::keys
