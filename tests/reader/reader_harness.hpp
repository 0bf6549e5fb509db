#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "link/port_access.hpp"
#include "link/recording_status_panels.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_outcome.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_window.hpp"

namespace talverk::reader::fakes {

// A sound image that differs from the factory one in even and odd bytes and in the unused tail.
inline image::ConfigImage EditedImage() {
    image::ConfigImage edited = image::FactoryImage();
    edited[2] ^= 0x08;
    edited[6] = 0x1C;
    edited[7] = 0x12;
    edited[50] = 0x33;
    edited[110] = 0x5A;
    image::ComputeChecksum(edited);
    return edited;
}

using emulator::EepromOf;

// Every call a transfer made of its window, in order.
class RecordingWindow final : public TransferWindow {
  public:
    std::vector<std::string> calls;
    std::function<void()> controlsToImage;

    void DisableAllBtn() override { calls.emplace_back("DisableAllBtn"); }
    void EnableAllBtn() override { calls.emplace_back("EnableAllBtn"); }
    void ShowConfigImage() override { calls.emplace_back("ShowConfigImage"); }
    void PreWriteConsistency() override { calls.emplace_back("PreWriteConsistency"); }
    void ControlsToImage() override {
        calls.emplace_back("ControlsToImage");
        if (controlsToImage) {
            controlsToImage();
        }
    }
};

// A window on the factory image, after start-up, and the reader holding the edited image, all on
// the virtual clock. Panel records start after the driver was opened.
struct ReaderHarness {
    explicit ReaderHarness(emulator::SimulatedFaults faults = {}) {
        controller.setFaults(std::move(faults));
        ports.OpenPortDriver();
        panels = {};
    }

    events::VirtualClockPump pump;
    emulator::SimulatedController controller{EepromOf(EditedImage())};
    link::fakes::RecordingStatusPanels panels;
    TransferStack stack{controller, pump, panels};
    link::PortAccess& ports = stack.ports();
    image::ConfigImage image = image::FactoryImage();
    RecordingWindow window;
    EepromTransfer transfer{stack, image, window};
};

enum class Transfer { kRead, kWrite };

inline TransferOutcome Run(ReaderHarness& h, Transfer transfer) {
    return transfer == Transfer::kRead ? h.transfer.ReadFromEeprom() : h.transfer.WriteToEeprom();
}

}  // namespace talverk::reader::fakes
