#include "link/controller_commands.hpp"

#include <chrono>

#include "link/controller_bytes.hpp"

namespace talverk::link {
namespace {

using namespace std::chrono_literals;

constexpr int kAttempts = 3;
constexpr int kByte = 1;
constexpr std::string_view kData = "60";
constexpr std::string_view kCommand = "64";

constexpr std::string_view kEnable = "Enable";
constexpr std::string_view kDisable = "Disable";

}  // namespace

ControllerCommands::ControllerCommands(PortAccess& ports) : ports_(ports) {}

bool ControllerCommands::switchKeyboard(std::string_view command, std::uint8_t reply,
                                        std::string_view switched, std::string_view unchanged) {
    LinkTimers& timers = ports_.timers();
    StatusPanels& panels = ports_.panels();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!ports_.WritePort(kData, command, kByte)) {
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
    return switchKeyboard("C7", kKeyboardDisabled, kDisable, kEnable);
}

bool ControllerCommands::EnableKeyboard() {
    return switchKeyboard("C8", kKeyboardEnabled, kEnable, kDisable);
}

bool ControllerCommands::switchMousePort(std::string_view command, std::string_view switched) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (ports_.WritePort(kCommand, command, kByte)) {
            ports_.panels().ShowMouseStatus(switched);
            return true;
        }
        ports_.pump().processPending();
    }
    return false;
}

bool ControllerCommands::DisableMousePort() {
    return switchMousePort("A7", kDisable);
}

bool ControllerCommands::EnableMousePort() {
    return switchMousePort("A8", kEnable);
}

bool ControllerCommands::writeCommandByte(std::string_view value) {
    return ports_.WritePort(kCommand, "60", kByte) && ports_.WritePort(kData, value, kByte);
}

bool ControllerCommands::SetTransferCommandByte() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The command byte read back is not needed, only taken out of the controller's way.
        if (ports_.WritePort(kCommand, "20", kByte)) {
            ports_.ReadPortDirect(kDataPort);
        }
        if (writeCommandByte("24")) {
            return true;
        }
        ports_.pump().processPending();
    }
    return false;
}

bool ControllerCommands::RestoreCommandByte() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (writeCommandByte("67")) {
            return true;
        }
        ports_.pump().processPending();
    }
    return false;
}

bool ControllerCommands::ResetKeyboard() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!ports_.WritePort(kData, "FF", kByte)) {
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
        if (ports_.WritePort(kData, "ED", kByte) && ports_.WritePort(kData, "02", kByte)) {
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
