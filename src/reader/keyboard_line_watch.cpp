/*
 * Replays the bytes sent to the keyboard line through a small state machine. observe() hands a
 * frame's bytes to frameByte(), which drops the frame once it is whole. LineEnding() runs copies
 * of such watches forward, asking completesFrame() before it picks each byte, until none is
 * unfinished.
 */
#include "reader/keyboard_line_watch.hpp"

#include <algorithm>
#include <array>

#include "link/controller_bytes.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::reader {
namespace {

// Bytes that end a frame: as a length byte the shortest, and none of them means anything to the
// reader outside a frame. Two candidates rule out at most two of them as check bytes.
constexpr std::array<std::uint8_t, 3> kFillers = {0x00, 0x01, 0x02};

}  // namespace

void KeyboardLineWatch::observe(std::uint16_t port, std::uint8_t value) {
    // Asked first, because observe() takes this byte in and may change the answer.
    const bool setsCommandByte = commandByte_.setsCommandByte(port);
    commandByte_.observe(port, value);
    if (port != link::kDataPort || setsCommandByte) {
        return;
    }
    // A pending mask comes first, then an open frame, so 0xC3 as a mask or as frame data does not
    // turn setting mode on.
    if (lightMaskNext_) {
        lightMaskNext_ = false;
    } else if (frame_) {
        frameByte(value);
    } else if (value == kSettingMode) {
        settingMode_ = true;
    } else if (value == link::kSetLights) {
        lightMaskNext_ = true;
    } else if (value == kFrameHeader && settingMode_) {
        frame_.emplace();
    }
}

bool KeyboardLineWatch::completesFrame(std::uint8_t byte) const {
    if (!frame_) {
        return false;
    }
    std::vector<std::uint8_t> whole = *frame_;
    whole.push_back(byte);
    return FrameWhole(whole) && FrameCheckHolds(whole);
}

void KeyboardLineWatch::frameByte(std::uint8_t byte) {
    frame_->push_back(byte);
    const std::span<const std::uint8_t> frame(*frame_);
    if (!FrameWhole(frame)) {
        return;
    }
    const std::span<const std::uint8_t> data = frame.subspan(2, frame[1]);
    // Only the reset frame 10 02 5A A5 ED ends setting mode; with another check byte the frame is
    // dropped and the mode stays on.
    if (frame[0] == kResetReaderCommand && std::ranges::equal(data, kResetConfirm) &&
        FrameCheckHolds(frame)) {
        settingMode_ = false;
    }
    frame_.reset();
}

std::vector<std::uint8_t> LineEnding(std::span<const KeyboardLineWatch> candidates) {
    std::vector<KeyboardLineWatch> line(candidates.begin(), candidates.end());
    std::vector<std::uint8_t> ending;
    while (std::ranges::any_of(line, &KeyboardLineWatch::unfinished)) {
        // After C2 02 in setting mode the ending is 00 00: a zero length, then 00 where the check
        // byte would have to be 02.
        const auto* found = std::ranges::find_if(kFillers, [&line](std::uint8_t byte) {
            return std::ranges::none_of(
                line, [byte](const KeyboardLineWatch& l) { return l.completesFrame(byte); });
        });
        const std::uint8_t filler = found != kFillers.end() ? *found : kFillers.front();
        for (KeyboardLineWatch& l : line) {
            l.observe(link::kDataPort, filler);
        }
        ending.push_back(filler);
    }
    return ending;
}

}  // namespace talverk::reader
