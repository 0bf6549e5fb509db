/*
 * Implements KeyBoxTexts for tests by recording instead of displaying: the show calls overwrite
 * strings that tests read back through of(), which indexes by the numeric value of the enum.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "image/layout.hpp"
#include "keys/key_box_texts.hpp"

namespace talverk::keys::fakes {

// The last text each box was given.
class RecordingKeyTexts final : public KeyBoxTexts {
  public:
    std::array<std::string, image::kSequenceCount> sequence;
    std::array<std::string, 2> held;
    // Has no value until the first call, which lets a test tell an untouched box from one given
    // empty text.
    std::optional<std::string> sendKey;
    std::optional<bool> altMode;

    std::string& of(image::Sequence s) { return sequence[static_cast<std::size_t>(s)]; }
    std::string& of(HeldKey field) { return held[static_cast<std::size_t>(field)]; }

    void showSequence(image::Sequence s, std::string_view text) override { of(s) = text; }
    void showHeldKey(HeldKey field, std::string_view text) override { of(field) = text; }
    void showSendKey(std::string_view text) override { sendKey = text; }
    void showKeyEntryMode(bool on) override { altMode = on; }
};

}  // namespace talverk::keys::fakes
