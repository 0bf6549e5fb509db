#include "link/controller_commands.hpp"

#include <chrono>

#include "link/controller_bytes.hpp"

namespace talverk::link {
namespace {

using namespace std::chrono_literals;

constexpr int kAttempts = 3;

// Up to three tries of `attempt`, the pending events handled after each one that failed.
template <class Attempt>
bool Retried(EventPump& pump, Attempt attempt) {
    for (int tried = 0; tried < kAttempts; ++tried) {
        if (attempt()) {
            return true;
        }
        pump.processPending();
    }
    return false;
}

}  // namespace

ControllerCommands::ControllerCommands(PortAccess& ports) : ports_(ports) {}

bool ControllerCommands::switchKeyboard(std::uint8_t command, std::uint8_t reply,
                                        std::string_view switched, std::string_view unchanged) {
    LinkTimers& timers = ports_.timers();
    StatusPanels& panels = ports_.panels();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!WriteByte(ports_, kDataPort, command)) {
            panels.ShowKeyboardStatus(unchanged);
            continue;
        }
        ports_.WaitForReply({reply});
        // A time-out decides even when the awaited byte came with it.
        if (timers.ReplyTimedOut) {
            timers.ReplyTimedOut = false;
            panels.ShowKeyboardStatus(unchanged);
            return false;
        }
        panels.ShowKeyboardStatus(switched);
        return true;
    }
    return false;
}

bool ControllerCommands::DisableKeyboard() {
    return switchKeyboard(kKeyboardDisable, kKeyboardDisabled, kDisable, kEnable);
}

bool ControllerCommands::EnableKeyboard() {
    return switchKeyboard(kKeyboardEnable, kKeyboardEnabled, kEnable, kDisable);
}

bool ControllerCommands::switchMousePort(std::uint8_t command, std::string_view switched) {
    if (!Retried(ports_.pump(), [&] { return WriteByte(ports_, kStatusPort, command); })) {
        return false;
    }
    ports_.panels().ShowMouseStatus(switched);
    return true;
}

bool ControllerCommands::DisableMousePort() {
    return switchMousePort(kDisableMousePort, kDisable);
}

bool ControllerCommands::EnableMousePort() {
    return switchMousePort(kEnableMousePort, kEnable);
}

bool ControllerCommands::writeCommandByte(std::uint8_t value) {
    return WriteByte(ports_, kStatusPort, kWriteCommandByte) && WriteByte(ports_, kDataPort, value);
}

bool ControllerCommands::SetTransferCommandByte() {
    return Retried(ports_.pump(), [this] {
        // The command byte read back is not needed, only taken out of the controller's way.
        if (WriteByte(ports_, kStatusPort, kReadCommandByte)) {
            ports_.ReadPortDirect(kDataPort);
        }
        return writeCommandByte(kTransferCommandByte);
    });
}

bool ControllerCommands::RestoreCommandByte() {
    return Retried(ports_.pump(), [this] { return writeCommandByte(kRestoredCommandByte); });
}

bool ControllerCommands::ResetKeyboard() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!WriteByte(ports_, kDataPort, kKeyboardReset)) {
            ports_.pump().processPending();
            continue;
        }
        ports_.WaitMs(500ms);
        // The acknowledgement that precedes the self-test byte is passed over.
        const std::uint8_t last = ports_.WaitForReply({kSelfTestPassed});
        ports_.timers().ReplyTimedOut = false;
        if (last == kSelfTestPassed) {
            ports_.panels().ShowKeyboardStatus(kEnable);
        }
        // The keyboard's acknowledgements of the lights command are left unread.
        if (WriteByte(ports_, kDataPort, kSetLights) &&
            WriteByte(ports_, kDataPort, kNumLockLight)) {
            return last == kSelfTestPassed;
        }
        ports_.pump().processPending();
    }
    return false;
}

bool ControllerCommands::DisableKeyboardAndMouse() {
    if (!DisableKeyboard()) {
        ports_.WaitMs(150ms);
        EnableKeyboard();
        ports_.WaitMs(3000ms);
        return false;
    }
    ports_.WaitMs(150ms);
    if (DisableMousePort()) {
        ports_.WaitMs(50ms);
        SetTransferCommandByte();
        return true;
    }
    ports_.WaitMs(50ms);
    RestoreCommandByte();
    EnableKeyboard();
    ports_.WaitMs(150ms);
    EnableMousePort();
    ports_.WaitMs(3000ms);
    return false;
}

bool ControllerCommands::RestoreKeyboardAndMouse() {
    const bool commandByte = RestoreCommandByte();
    ports_.WaitMs(150ms);
    return EnableMousePort() && commandByte;
}

}  // namespace talverk::link
