/*
 * Drives the keyboard controller by writing command bytes through one shared PortAccess and
 * folding the outcome of each write and reply into a StepResult. The small exchanges retry failed
 * writes themselves, and the two methods at the end chain them into the opening and closing of a
 * transfer. Opening turns off the keyboard, then the mouse port, then sets the command byte, with
 * waits between; closing writes the command byte back before it turns the mouse port on.
 */
#include "link/controller_commands.hpp"

#include <chrono>

#include "link/controller_bytes.hpp"

namespace talverk::link {
namespace {

using namespace std::chrono_literals;

constexpr int kAttempts = 3;

// Up to three tries of `attempt`, the pending events handled after each one that failed.
template <class Attempt>
StepResult Retried(events::EventPump& pump, Attempt attempt) {
    // Kept across the tries, so that what each of them reports goes into one result.
    StepResult step;
    for (int tried = 0; tried < kAttempts; ++tried) {
        if (step.took(attempt())) {
            step.done = true;
            return step;
        }
        pump.processPending();
    }
    return step;
}

}  // namespace

ControllerCommands::ControllerCommands(PortAccess& ports) : ports_(ports) {}

// Writes the command again only while the write itself fails; once the byte is out, the first wait
// for `reply` settles the result. After three failed writes the loop runs out and the step is
// never marked done.
StepResult ControllerCommands::switchKeyboard(std::uint8_t command, std::uint8_t reply,
                                              std::string_view switched,
                                              std::string_view unchanged) {
    panels::StatusPanels& panels = ports_.panels();
    StepResult step;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!step.wrote(WriteByte(ports_, kDataPort, command))) {
            panels.ShowKeyboardStatus(unchanged);
            continue;
        }
        // A time-out decides even when the awaited byte came with it.
        if (step.heard(ports_.WaitForReply({reply})).timedOut) {
            panels.ShowKeyboardStatus(unchanged);
            return step;
        }
        panels.ShowKeyboardStatus(switched);
        step.done = true;
        return step;
    }
    return step;
}

StepResult ControllerCommands::DisableKeyboard() {
    return switchKeyboard(kKeyboardDisable, kKeyboardDisabled, panels::kDisable, panels::kEnable);
}

StepResult ControllerCommands::EnableKeyboard() {
    return switchKeyboard(kKeyboardEnable, kKeyboardEnabled, panels::kEnable, panels::kDisable);
}

StepResult ControllerCommands::switchMousePort(std::uint8_t command, std::string_view switched) {
    const StepResult step = Retried(ports_.pump(), [&] {
        StepResult write;
        write.done = write.wrote(WriteByte(ports_, kStatusPort, command));
        return write;
    });
    // No reply is awaited for this command, so the panel follows the write alone.
    if (step.done) {
        ports_.panels().ShowMouseStatus(switched);
    }
    return step;
}

StepResult ControllerCommands::DisableMousePort() {
    return switchMousePort(kDisableMousePort, panels::kDisable);
}

StepResult ControllerCommands::EnableMousePort() {
    return switchMousePort(kEnableMousePort, panels::kEnable);
}

StepResult ControllerCommands::writeCommandByte(std::uint8_t value) {
    StepResult step;
    // The value goes out only after the command was written: without 0x60 ahead of it, a data-port
    // byte would go to the keyboard as a command.
    step.done = step.wrote(WriteByte(ports_, kStatusPort, kWriteCommandByte)) &&
                step.wrote(WriteByte(ports_, kDataPort, value));
    return step;
}

StepResult ControllerCommands::SetTransferCommandByte() {
    return Retried(ports_.pump(), [this] {
        StepResult step;
        // The command byte read back is not needed, only taken out of the controller's way.
        if (step.wrote(WriteByte(ports_, kStatusPort, kReadCommandByte))) {
            ports_.ReadPortDirect(kDataPort);
        }
        // Attempted even when the read request could not be written; this write alone decides
        // whether the try counts.
        step.done = step.took(writeCommandByte(kTransferCommandByte));
        return step;
    });
}

StepResult ControllerCommands::RestoreCommandByte() {
    // 0x67 has bits 0x01 and 0x02 set, so keyboard and mouse interrupts are both back on after it.
    return Retried(ports_.pump(), [this] { return writeCommandByte(kRestoredCommandByte); });
}

StepResult ControllerCommands::ResetKeyboard() {
    StepResult step;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!step.wrote(WriteByte(ports_, kDataPort, kKeyboardReset))) {
            ports_.pump().processPending();
            continue;
        }
        ports_.WaitMs(500ms);
        // The acknowledgement that precedes the self-test byte is passed over.
        const bool passed =
            step.heard(ports_.WaitForReply({kSelfTestPassed})).byte == kSelfTestPassed;
        if (passed) {
            ports_.panels().ShowKeyboardStatus(panels::kEnable);
        }
        // The keyboard acknowledges both bytes of the lights command. Each acknowledgement is
        // taken, or the operating system's driver would find it when it gets the controller back,
        // while no driver is bound to the port, and bind its keyboard driver a second time.
        if (step.wrote(WriteByte(ports_, kDataPort, kSetLights))) {
            step.emptied(ports_.TakeWaitingBytes());
            if (step.wrote(WriteByte(ports_, kDataPort, kNumLockLight))) {
                step.emptied(ports_.TakeWaitingBytes());
                // A failed self-test ends here as not done, without another reset; only a failed
                // write starts the loop over, from the reset byte.
                step.done = passed;
                return step;
            }
        }
        ports_.pump().processPending();
    }
    return step;
}

StepResult ControllerCommands::DisableKeyboardAndMouse() {
    StepResult step;
    if (!step.took(DisableKeyboard())) {
        ports_.WaitMs(150ms);
        step.took(EnableKeyboard());
        ports_.WaitMs(3000ms);
        return step;
    }
    ports_.WaitMs(150ms);
    if (step.took(DisableMousePort())) {
        ports_.WaitMs(50ms);
        step.took(SetTransferCommandByte());
        step.done = true;
        return step;
    }
    // Unwinds in full, the mouse port included, although its disable command failed.
    ports_.WaitMs(50ms);
    step.took(RestoreCommandByte());
    step.took(EnableKeyboard());
    ports_.WaitMs(150ms);
    step.took(EnableMousePort());
    ports_.WaitMs(3000ms);
    return step;
}

StepResult ControllerCommands::RestoreKeyboardAndMouse() {
    StepResult step;
    const bool commandByte = step.took(RestoreCommandByte());
    ports_.WaitMs(150ms);
    // Enabling the mouse port stands first in the condition, so it is tried even when the command
    // byte could not be written.
    step.done = step.took(EnableMousePort()) && commandByte;
    return step;
}

}  // namespace talverk::link
