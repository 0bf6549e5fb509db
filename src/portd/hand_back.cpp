#include "portd/hand_back.hpp"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "image/config_image.hpp"
#include "link/controller_commands.hpp"
#include "link/link_timers.hpp"
#include "link/port_access.hpp"
#include "link/status_panels.hpp"
#include "reader/reader_frames.hpp"
#include "reader/reader_wire.hpp"

namespace talverk::portd {
namespace {

using namespace std::chrono_literals;

// Nobody watches the helper's panels; they only tell whether a port access failed.
class FailureNote final : public link::StatusPanels {
  public:
    void ShowStatus(std::string_view text) override {
        failed_ = failed_ || text == link::kProgramError;
    }
    void ShowFileName(std::string_view) override {}
    void ShowKeyboardStatus(std::string_view) override {}
    void ShowMouseStatus(std::string_view) override {}

    bool failed() const { return failed_; }

  private:
    bool failed_ = false;
};

}  // namespace

bool HandBack(link::PortDriver& driver, link::EventPump& pump,
              std::span<const reader::KeyboardLineWatch> line, Takeover takeover) {
    driver.open();
    const bool taken =
        takeover == Takeover::kHeld ||
        (takeover == Takeover::kBegin ? driver.beginExclusive() : driver.reclaimExclusive());
    FailureNote panels;
    link::LinkTimers timers(pump);
    link::PortAccess ports(driver, pump, timers, panels);
    link::ControllerCommands commands(ports);
    std::vector<reader::KeyboardLineWatch> now(line.begin(), line.end());
    // A command byte announced but never sent would take the next byte for itself. Any command
    // cancels it; this one is undone when the mouse port opens again below.
    if (std::ranges::any_of(now, &reader::KeyboardLineWatch::commandByteNext)) {
        commands.DisableMousePort();
        for (reader::KeyboardLineWatch& l : now) {
            l.observe(link::kStatusPort, link::kDisableMousePort);
        }
    }
    for (const std::uint8_t byte : reader::LineEnding(now)) {
        reader::SendToReader(ports, byte);
    }
    if (std::ranges::any_of(now, &reader::KeyboardLineWatch::settingModeMayBeOn)) {
        // The reset frame is the reader's; the image is not needed for it.
        image::ConfigImage unused{};
        reader::ReaderFrames(ports, unused).ResetReader();
        ports.WaitMs(3000ms);
    }
    commands.RestoreKeyboardAndMouse();
    ports.WaitMs(100ms);
    commands.ResetKeyboard();
    if (taken) {
        driver.endExclusive();
    }
    return taken && !panels.failed();
}

}  // namespace talverk::portd
