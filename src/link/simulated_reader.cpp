/*
 * Plays the reader's side of the keyboard line one byte at a time, returning an answer or nothing
 * for each byte received. What a byte means depends on state kept between calls: it is a light
 * mask after a set-lights command, part of a frame once a header was accepted, and otherwise a
 * command of its own. A completed frame is checked and answered in one go, and the faults passed
 * with the byte can spoil that answer.
 */
#include "link/simulated_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

namespace talverk::link {

std::optional<ReaderAnswer> SimulatedReader::receive(std::uint8_t byte,
                                                     const SimulatedFaults& faults) {
    // The mask comes first because it may have any value: a 0xC2 here sets the lights and starts
    // no frame.
    if (awaitingLightMask_) {
        awaitingLightMask_ = false;
        lights_ = byte;
        return ReaderAnswer{ReaderRequest::kLightMask, {kKeyboardAck}};
    }
    // Frame bytes must not reach the unframed commands, since data and check bytes can share their
    // values. The reset frame's check byte, for instance, is 0xED, the same as kSetLights.
    if (inFrame_) {
        return receiveFrameByte(byte, faults);
    }
    return receiveUnframed(byte);
}

std::optional<ReaderAnswer> SimulatedReader::receiveUnframed(std::uint8_t byte) {
    switch (byte) {
        case kSettingMode:
            settingMode_ = true;
            return ReaderAnswer{ReaderRequest::kSettingMode, {kSettingModeEntered}};
        case kKeyboardDisable:
            keyboardEnabled_ = false;
            return ReaderAnswer{ReaderRequest::kDisableKeyboard, {kKeyboardDisabled}};
        case kKeyboardEnable:
            keyboardEnabled_ = true;
            return ReaderAnswer{ReaderRequest::kEnableKeyboard, {kKeyboardEnabled}};
        case kKeyboardReset:
            settingMode_ = false;
            keyboardEnabled_ = true;
            return ReaderAnswer{ReaderRequest::kResetKeyboard, {kKeyboardAck, kSelfTestPassed}};
        case kSetLights:
            awaitingLightMask_ = true;
            return ReaderAnswer{ReaderRequest::kSetLights, {kKeyboardAck}};
        case kFrameHeader:
            // Outside setting mode the header opens no frame, and the bytes after it are taken as
            // unframed commands.
            inFrame_ = settingMode_;
            frame_.clear();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<ReaderAnswer> SimulatedReader::receiveFrameByte(std::uint8_t byte,
                                                              const SimulatedFaults& faults) {
    frame_.push_back(byte);
    if (!FrameWhole(frame_)) {
        return std::nullopt;
    }
    // Cleared on the first byte that makes the frame whole, so `frame_` holds exactly length + 3
    // bytes when it is answered.
    inFrame_ = false;
    return answerFrame(faults);
}

ReaderAnswer SimulatedReader::answerFrame(const SimulatedFaults& faults) {
    const std::span<const std::uint8_t> frame(frame_);
    // Skips command code and length and leaves out the check byte. FrameWhole has already ensured
    // that both leading bytes and all the data are there.
    const std::span<const std::uint8_t> data = frame.subspan(2, frame[1]);
    const bool accepted = FrameCheckHolds(frame) && !faults.nakEveryFrame;
    switch (frame[0]) {
        case kWriteEepromCommand:
            if (accepted && data.size() == eeprom_.size()) {
                std::ranges::copy(data, eeprom_.begin());
                return {ReaderRequest::kWriteEeprom, {kAck}};
            }
            return {ReaderRequest::kWriteEeprom, {kNak}};
        case kReadEepromCommand:
            if (accepted && data.empty()) {
                return {ReaderRequest::kReadEeprom, answerReadRequest(faults)};
            }
            return {ReaderRequest::kReadEeprom, {kNak}};
        case kResetReaderCommand:
            // The frame that passes is 10 02 5A A5 ED after the header: 0x10 ^ 0x02 ^ 0x5A ^ 0xA5
            // = 0xED.
            if (accepted && std::ranges::equal(data, kResetConfirm)) {
                settingMode_ = false;
                keyboardEnabled_ = true;
                return {ReaderRequest::kResetReader, {kResetDone}};
            }
            return {ReaderRequest::kResetReader, {kNak}};
        default:
            return {ReaderRequest::kUnknownFrame, {kNak}};
    }
}

std::vector<std::uint8_t> SimulatedReader::answerReadRequest(const SimulatedFaults& faults) const {
    // A length set by a fault goes into the frame as its real length: data is cut short or padded
    // with zeros to fit, and the check byte covers the result.
    const std::uint8_t length = faults.replyLength.value_or(kEepromLength);
    std::vector<std::uint8_t> answer{kAck};
    answer.insert(answer.end(), faults.beforeReplyFrame.begin(), faults.beforeReplyFrame.end());
    answer.push_back(kFrameHeader);
    // Marks the position after the header, which keeps the acknowledgement, any bytes before the
    // frame and the header itself out of the check byte.
    const std::size_t checkedFrom = answer.size();
    answer.push_back(kReplyFrameCommand);
    answer.push_back(length);
    for (std::size_t k = 0; k < length; ++k) {
        answer.push_back(k < eeprom_.size() ? eeprom_[k] : 0);
    }
    const std::uint8_t check = ComputeCheckByte(std::span(answer).subspan(checkedFrom));
    // The complement differs from the check byte in every bit, so it can never match by chance.
    answer.push_back(faults.corruptReplyCheck ? static_cast<std::uint8_t>(~check) : check);
    return answer;
}

}  // namespace talverk::link
