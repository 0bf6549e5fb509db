/*
 * Keeps the bytes of the key sequences, the two held keys and the entry mode, and passes their
 * text to the KeyBoxTexts it was given. The track methods turn a track number into a sequence,
 * then share show and clear with the preamble and postamble. Clearing a sequence changes its
 * buffer alone, so a caller that wants an empty box must show it afterwards. SetAltMode ties these
 * together and is the one place here that writes to the image.
 */
#include "keys/key_sequences.hpp"

#include <algorithm>
#include <optional>

namespace talverk::keys {
namespace {

using image::Sequence;

constexpr int kTrackCount = 3;

// The range is checked before the cast, since a negative track would turn into a huge std::size_t.
std::optional<Sequence> TrackSequence(int track, Sequence (*of)(std::size_t)) {
    if (track < 0 || track >= kTrackCount) {
        return std::nullopt;
    }
    return of(static_cast<std::size_t>(track));
}

}  // namespace

KeySequences::KeySequences(image::ConfigImage& image, KeyBoxTexts& texts)
    : image_(image), texts_(texts) {}

SequenceBuffer& KeySequences::buffer(Sequence sequence) {
    return buffers_[static_cast<std::size_t>(sequence)];
}

const SequenceBuffer& KeySequences::buffer(Sequence sequence) const {
    return buffers_[static_cast<std::size_t>(sequence)];
}

void KeySequences::show(Sequence sequence) {
    auto& bytes = buffer(sequence).bytes;
    // In ALT mode ShownKeys spans the whole buffer, so nothing is zeroed. In scan-code mode 16 0E
    // 1E becomes 16 00 00; the cursor is not moved.
    std::fill(bytes.begin() + ShownKeys(bytes, altMode_).size(), bytes.end(), 0);
    texts_.showSequence(sequence, SequenceText(bytes, altMode_));
}

void KeySequences::clear(Sequence sequence) {
    buffer(sequence) = {};
}

void KeySequences::ShowPrefix(int track) {
    if (auto sequence = TrackSequence(track, image::PrefixTK)) {
        show(*sequence);
    }
}

void KeySequences::ShowSuffix(int track) {
    if (auto sequence = TrackSequence(track, image::SuffixTK)) {
        show(*sequence);
    }
}

void KeySequences::ShowPreamble() {
    show(Sequence::kPreamble);
}

void KeySequences::ShowPostamble() {
    show(Sequence::kPostamble);
}

void KeySequences::ClearPrefix(int track) {
    if (auto sequence = TrackSequence(track, image::PrefixTK)) {
        clear(*sequence);
    }
}

void KeySequences::ClearSuffix(int track) {
    if (auto sequence = TrackSequence(track, image::SuffixTK)) {
        clear(*sequence);
    }
}

void KeySequences::ClearPreamble() {
    clear(Sequence::kPreamble);
}

void KeySequences::ClearPostamble() {
    clear(Sequence::kPostamble);
}

void KeySequences::SetAltMode(bool on) {
    // Must come before the shows below, because show reads altMode_ to choose between labels and
    // characters.
    altMode_ = on;
    texts_.showKeyEntryMode(on);
    image::Set(image_, image::kAltModeBit, on ? 1 : 0);
    for (int track = 0; track < kTrackCount; ++track) {
        ClearPrefix(track);
        ShowPrefix(track);
        ClearSuffix(track);
        ShowSuffix(track);
    }
    ClearPreamble();
    ShowPreamble();
    ClearPostamble();
    ShowPostamble();
    ClearCRCode();
    ClearSeparator();
    // Digits left from an unfinished entry would otherwise count in the next ALT code.
    altDigits_.ClearAltDigits();
}

std::uint8_t KeySequences::heldValue(HeldKey field) const {
    return held_[static_cast<std::size_t>(field)];
}

void KeySequences::holdKey(HeldKey field, std::uint8_t value, std::string_view text) {
    keepHeldValue(field, value);
    texts_.showHeldKey(field, text);
}

void KeySequences::keepHeldValue(HeldKey field, std::uint8_t value) {
    held_[static_cast<std::size_t>(field)] = value;
}

void KeySequences::ClearCRCode() {
    // Value 0 goes with empty text, so held key and box agree; the image byte is not touched here.
    holdKey(HeldKey::kCRCode, 0, {});
}

void KeySequences::ClearSeparator() {
    holdKey(HeldKey::kSeparator, 0, {});
}

}  // namespace talverk::keys
