/*
 * Acts as the reader on the keyboard line, taking one byte at a time and answering when a request
 * is complete. A byte is a light mask, part of a frame or a command of its own, depending on what
 * came before. Frames are collected until whole, then checked and carried out against the EEPROM
 * copy. They are only accepted in setting mode, so the host must enter it first.
 */
#include "emulator/simulated_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

#include "link/controller_bytes.hpp"

namespace talverk::emulator {

std::optional<ReaderAnswer> SimulatedReader::receive(std::uint8_t byte,
                                                     const SimulatedFaults& faults) {
    // Any value is taken as the mask here, even one that would otherwise be a command. This cannot
    // cut into a frame, since the wait starts only outside one.
    if (awaitingLightMask_) {
        awaitingLightMask_ = false;
        lights_ = byte;
        return ReaderAnswer{ReaderRequest::kLightMask, {link::kKeyboardAck}};
    }
    if (inFrame_) {
        return receiveFrameByte(byte, faults);
    }
    return receiveUnframed(byte);
}

std::optional<ReaderAnswer> SimulatedReader::receiveUnframed(std::uint8_t byte) {
    switch (byte) {
        case reader::kSettingMode:
            settingMode_ = true;
            return ReaderAnswer{ReaderRequest::kSettingMode, {reader::kSettingModeEntered}};
        case link::kKeyboardDisable:
            keyboardEnabled_ = false;
            return ReaderAnswer{ReaderRequest::kDisableKeyboard, {link::kKeyboardDisabled}};
        case link::kKeyboardEnable:
            keyboardEnabled_ = true;
            return ReaderAnswer{ReaderRequest::kEnableKeyboard, {link::kKeyboardEnabled}};
        case link::kKeyboardReset:
            // A keyboard reset also leaves setting mode, so a new frame needs the mode to be
            // entered again. The EEPROM and the lights are kept.
            settingMode_ = false;
            keyboardEnabled_ = true;
            return ReaderAnswer{ReaderRequest::kResetKeyboard,
                                {link::kKeyboardAck, link::kSelfTestPassed}};
        case link::kSetLights:
            awaitingLightMask_ = true;
            return ReaderAnswer{ReaderRequest::kSetLights, {link::kKeyboardAck}};
        case reader::kFrameHeader:
            // Outside setting mode the header is dropped without an answer, and the bytes after it
            // are read as single commands.
            inFrame_ = settingMode_;
            frame_.clear();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<ReaderAnswer> SimulatedReader::receiveFrameByte(std::uint8_t byte,
                                                              const SimulatedFaults& faults) {
    // The header itself is not stored: frame_ starts with the command, followed by the length and
    // the data.
    frame_.push_back(byte);
    if (!reader::FrameWhole(frame_)) {
        return std::nullopt;
    }
    // The frame is over whether it is accepted or refused, so the next byte is read as a new
    // command.
    inFrame_ = false;
    return answerFrame(faults);
}

ReaderAnswer SimulatedReader::answerFrame(const SimulatedFaults& faults) {
    const std::span<const std::uint8_t> frame(frame_);
    // Relies on the frame being whole; a shorter one would make this range run past its end.
    const std::span<const std::uint8_t> data = frame.subspan(2, frame[1]);
    const bool accepted = reader::FrameCheckHolds(frame) && !faults.nakEveryFrame;
    switch (frame[0]) {
        case reader::kWriteEepromCommand:
            // The data must fill the EEPROM exactly. A refused write leaves every byte as it was.
            if (accepted && data.size() == eeprom_.size()) {
                std::ranges::copy(data, eeprom_.begin());
                return {ReaderRequest::kWriteEeprom, {reader::kAck}};
            }
            return {ReaderRequest::kWriteEeprom, {reader::kNak}};
        case reader::kReadEepromCommand:
            if (accepted && data.empty()) {
                return {ReaderRequest::kReadEeprom, answerReadRequest(faults)};
            }
            return {ReaderRequest::kReadEeprom, {reader::kNak}};
        case reader::kResetReaderCommand:
            // The data has to match the confirmation bytes; otherwise the reader stays in setting
            // mode.
            if (accepted && std::ranges::equal(data, reader::kResetConfirm)) {
                settingMode_ = false;
                keyboardEnabled_ = true;
                return {ReaderRequest::kResetReader, {reader::kResetDone}};
            }
            return {ReaderRequest::kResetReader, {reader::kNak}};
        default:
            return {ReaderRequest::kUnknownFrame, {reader::kNak}};
    }
}

std::vector<std::uint8_t> SimulatedReader::answerReadRequest(const SimulatedFaults& faults) const {
    const std::uint8_t length = faults.replyLength.value_or(reader::kEepromLength);
    std::vector<std::uint8_t> answer{reader::kAck};
    answer.insert(answer.end(), faults.beforeReplyFrame.begin(), faults.beforeReplyFrame.end());
    answer.push_back(reader::kFrameHeader);
    // The check byte covers the command, length and data, but not the header or anything sent
    // before it. With a length of 2 and nothing in between, the answer is 7 bytes: acknowledge,
    // header, command, length, two data bytes and check.
    const std::size_t checkedFrom = answer.size();
    answer.push_back(reader::kReplyFrameCommand);
    answer.push_back(length);
    for (std::size_t k = 0; k < length; ++k) {
        answer.push_back(k < eeprom_.size() ? eeprom_[k] : 0);
    }
    const std::uint8_t check = reader::ComputeCheckByte(std::span(answer).subspan(checkedFrom));
    // Inverting all eight bits can never give the right check by chance: 0x5A becomes 0xA5.
    answer.push_back(faults.corruptReplyCheck ? static_cast<std::uint8_t>(~check) : check);
    return answer;
}

SimulatedReader::Eeprom EepromOf(const image::ConfigImage& image) {
    SimulatedReader::Eeprom eeprom{};
    // Takes the leading bytes of the image, which must be at least as long as the EEPROM.
    std::copy_n(image.begin(), eeprom.size(), eeprom.begin());
    return eeprom;
}

}  // namespace talverk::emulator
