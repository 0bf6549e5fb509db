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

PortAccess::PortAccess(PortDriver& driver, EventPump& pump, LinkTimers& timers,
                       StatusPanels& panels)
    : driver_(driver), pump_(pump), timers_(timers), panels_(panels) {}

bool PortAccess::OpenPortDriver() {
    if (driver_.open()) {
        return true;
    }
    panels_.ShowStatus(kProgramError);
    return false;
}

void PortAccess::WaitMs(std::chrono::milliseconds delay) {
    timers_.DelayElapsed = false;
    timers_.Timer1().setInterval(delay);
    timers_.Timer1().start();
    do {
        pump_.waitForEvents();
    } while (!timers_.DelayElapsed);
    timers_.DelayElapsed = false;
}

bool PortAccess::pollStatus(std::uint8_t wanted) {
    timers_.PollTimedOut = false;
    timers_.Timer3().start();
    std::optional<std::uint8_t> status;
    do {
        status = driver_.readByte(kStatusPort);
        pump_.processPending();
        WaitMs(kPollPass);
    } while (status && (*status & kBufferBits) != wanted && !timers_.PollTimedOut);
    timers_.Timer3().stop();
    return status.has_value();
}

std::uint8_t PortAccess::readAfterPoll(std::uint16_t port) {
    if (!pollStatus(kOutputFull)) {
        return 0;
    }
    if (const auto byte = driver_.readByte(port)) {
        return *byte;
    }
    panels_.ShowStatus(kProgramError);
    return 0;
}

std::uint8_t PortAccess::ReadPort(std::string_view port) {
    const auto number = ParsePort(port);
    if (!number) {
        panels_.ShowStatus(kProgramError);
        return 0;
    }
    return readAfterPoll(*number);
}

bool PortAccess::WritePort(std::string_view port, std::string_view value, int width) {
    const auto number = ParsePort(port);
    const auto byte = sys::ParseHex(value, 0xFF);
    // The driver moves single bytes only.
    if (!number || !byte || width != 1) {
        panels_.ShowStatus(kProgramError);
        return false;
    }
    pollStatus(0);
    timers_.PollTimedOut = false;
    if (driver_.writeByte(*number, static_cast<std::uint8_t>(*byte))) {
        return true;
    }
    panels_.ShowStatus(kProgramError);
    return false;
}

std::optional<std::uint8_t> PortAccess::ReadPortDirect(std::uint16_t port) {
    return driver_.readByte(port);
}

std::uint8_t PortAccess::WaitForReply(std::initializer_list<std::uint8_t> expected) {
    timers_.ReplyTimedOut = false;
    timers_.Timer2().start();
    std::uint8_t last = 0;
    do {
        last = readAfterPoll(kDataPort);
        pump_.processPending();
    } while (std::find(expected.begin(), expected.end(), last) == expected.end() &&
             !timers_.ReplyTimedOut);
    timers_.Timer2().stop();
    return last;
}

bool WriteByte(PortAccess& ports, std::uint16_t port, std::uint8_t byte) {
    constexpr int kByteWidth = 1;
    return ports.WritePort(sys::HexText(port), sys::HexText(byte), kByteWidth);
}

std::uint8_t ReadByte(PortAccess& ports, std::uint16_t port) {
    return ports.ReadPort(sys::HexText(port));
}

}  // namespace talverk::link
