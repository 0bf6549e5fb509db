/*
 * Moves single bytes to and from the keyboard controller, waiting on the status byte before each
 * polled access. ReadPort and WaitForReply share readAfterPoll, while WritePort and
 * TakeWaitingBytes call pollStatus themselves. Three timers nest: a reply wait contains poll
 * waits, and a poll wait contains the delays of WaitMs, so each timer is started and ended
 * separately from the others.
 */
#include "link/port_access.hpp"

#include <algorithm>

#include "link/controller_bytes.hpp"
#include "sys/hex_text.hpp"

namespace talverk::link {
namespace {

using namespace std::chrono_literals;

// Status byte: bit 0 a byte waits for the host, bit 1 the controller has not taken the last write.
constexpr std::uint8_t kBufferBits = kOutputFull | kInputFull;

constexpr std::chrono::milliseconds kPollPass = 5ms;

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    const auto number = sys::ParseHex(text, 0xFFFF);
    if (!number) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*number);
}

}  // namespace

PortAccess::PortAccess(PortDriver& driver, events::EventPump& pump, events::LinkTimers& timers,
                       panels::StatusPanels& panels)
    : driver_(driver), pump_(pump), timers_(timers), panels_(panels) {}

bool PortAccess::OpenPortDriver() {
    if (driver_.open()) {
        return true;
    }
    panels_.ShowStatus(kProgramError);
    return false;
}

void PortAccess::WaitMs(std::chrono::milliseconds delay) {
    timers_.StartDelay(delay);
    // The body runs before the first check, so even a zero delay pumps events once.
    do {
        pump_.waitForEvents();
    } while (!timers_.DelayElapsed());
    timers_.EndDelay();
}

// Both buffer bits must match exactly. With `wanted` 0x01, a status of 0x1D gives 0x1D & 0x03 =
// 0x01 and ends the wait, while 0x03 keeps polling although a byte is waiting. A pass includes its
// delay even when its status already matches. After a time-out the returned status may not match,
// so a caller that depends on it has to test it.
std::optional<std::uint8_t> PortAccess::pollStatus(std::uint8_t wanted) {
    timers_.StartPollTimer();
    std::optional<std::uint8_t> status;
    do {
        status = driver_.readByte(kStatusPort);
        pump_.processPending();
        WaitMs(kPollPass);
    } while (status && (*status & kBufferBits) != wanted && !timers_.PollTimedOut());
    timers_.EndPollTimer();
    return status;
}

void PortAccess::tellDriverFailure() {
    panels_.ShowStatus(kProgramError);
}

PortRead PortAccess::readAfterPoll(std::uint16_t port) {
    // The test is for a missing status, not for its value, so a status of 0 still leads to the
    // read.
    if (!pollStatus(kOutputFull)) {
        return {.status = ReadStatus::kStatusUnread};
    }
    if (const auto byte = driver_.readByte(port)) {
        return {.byte = *byte};
    }
    tellDriverFailure();
    return {.status = ReadStatus::kDriverFailed};
}

PortRead PortAccess::ReadPort(std::string_view port) {
    const auto number = ParsePort(port);
    if (!number) {
        tellDriverFailure();
        return {.status = ReadStatus::kDriverFailed};
    }
    return readAfterPoll(*number);
}

bool PortAccess::WritePort(std::string_view port, std::string_view value, int width) {
    const auto number = ParsePort(port);
    const auto byte = sys::ParseHex(value, 0xFF);
    // The driver moves single bytes only.
    if (!number || !byte || width != 1) {
        tellDriverFailure();
        return false;
    }
    // Waiting for 0 means both buffers empty, so an unread reply also holds the write back. The
    // result is dropped: even an unreadable status does not stop the write.
    pollStatus(0);
    if (driver_.writeByte(*number, static_cast<std::uint8_t>(*byte))) {
        return true;
    }
    tellDriverFailure();
    return false;
}

std::optional<std::uint8_t> PortAccess::ReadPortDirect(std::uint16_t port) {
    return driver_.readByte(port);
}

WaitingBytes PortAccess::TakeWaitingBytes(std::size_t limit) {
    WaitingBytes taken;
    while (taken.bytes.size() < limit) {
        const std::optional<std::uint8_t> status = pollStatus(kOutputFull);
        // Tests the one bit, not the pair: when polling times out on status 0x03, a byte is still
        // waiting and is taken.
        if (!status || (*status & kOutputFull) == 0) {
            break;
        }
        const std::optional<std::uint8_t> byte = driver_.readByte(kDataPort);
        if (!byte) {
            tellDriverFailure();
            taken.driverFailed = true;
            break;
        }
        taken.bytes.push_back(*byte);
    }
    return taken;
}

Reply PortAccess::WaitForReply(std::initializer_list<std::uint8_t> expected) {
    timers_.StartReplyTimer();
    Reply reply;
    do {
        const PortRead read = readAfterPoll(kDataPort);
        // Each pass overwrites the byte, so unexpected ones are dropped, but a driver failure in
        // one pass stays noted to the end.
        reply.byte = read.byte;
        reply.driverFailed = reply.driverFailed || read.status == ReadStatus::kDriverFailed;
        pump_.processPending();
    } while (std::find(expected.begin(), expected.end(), reply.byte) == expected.end() &&
             !timers_.ReplyTimedOut());
    reply.timedOut = timers_.EndReplyTimer();
    return reply;
}

bool WriteByte(PortAccess& ports, std::uint16_t port, std::uint8_t byte) {
    constexpr int kByteWidth = 1;
    return ports.WritePort(sys::HexText(port), sys::HexText(byte), kByteWidth);
}

PortRead ReadByte(PortAccess& ports, std::uint16_t port) {
    return ports.ReadPort(sys::HexText(port));
}

}  // namespace talverk::link
