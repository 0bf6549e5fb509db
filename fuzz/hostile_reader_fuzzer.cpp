// A controller and reader that answer anything: every byte the program reads from the ports is the
// fuzzer's, through a full Read and then a full Write in the window. Whatever they answer, the
// program ends each transfer on the virtual clock, says how it went, and hands the controller back.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/setup_window.hpp"
#include "editor/window_harness.hpp"
#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "form/main_form.hpp"
#include "fuzz_check.hpp"
#include "link/port_driver.hpp"
#include "support/transfer_endings.hpp"

namespace {

using namespace std::chrono_literals;
using talverk::fuzzing::Require;

// Far beyond the slowest transfer the sequence allows, which waits out every time-out.
constexpr auto kLongestTransfer = 10min;

// Reads give the fuzzer's bytes in order, then an idle controller; writes all land and are kept.
class HostilePortDriver final : public talverk::link::PortDriver {
  public:
    explicit HostilePortDriver(std::span<const std::uint8_t> answers) : answers_(answers) {}

    bool open() override { return true; }
    void close() override { exclusive_ = false; }
    std::optional<std::uint8_t> readByte(std::uint16_t port) override {
        requireControllerPort(port);
        if (next_ == answers_.size()) {
            return 0;
        }
        return answers_[next_++];
    }
    bool writeByte(std::uint16_t port, std::uint8_t value) override {
        requireControllerPort(port);
        written_.emplace_back(port, value);
        return true;
    }
    bool beginExclusive() override {
        exclusive_ = true;
        return true;
    }
    void endExclusive() override { exclusive_ = false; }

    bool exclusive() const { return exclusive_; }
    const std::vector<talverk::emulator::PortByte>& written() const { return written_; }

  private:
    static void requireControllerPort(std::uint16_t port) {
        Require(port == talverk::link::kDataPort || port == talverk::link::kStatusPort,
                "only the controller's ports are touched");
    }

    std::span<const std::uint8_t> answers_;
    std::size_t next_ = 0;
    bool exclusive_ = false;
    std::vector<talverk::emulator::PortByte> written_;
};

void RequireCleanEnd(HostilePortDriver& driver, talverk::form::MainForm& form) {
    for (const talverk::form::CommandButton* button :
         {&form.OpenFileCmdBtn, &form.SaveFileCmdBtn, &form.ResetDefaultCmd, &form.ReadEEPROMCmdBtn,
          &form.WriteEEPROMCmdBtn, &form.CloseCmdBtn}) {
        Require(button->enabled(), "every command button is enabled again");
    }
    const std::string& status = form.StatusBar.status();
    if (!talverk::testing_support::IsFinalStatus(status)) {
        std::fprintf(stderr, "Status panel: \"%s\"\n", status.c_str());
    }
    Require(talverk::testing_support::IsFinalStatus(status),
            "the Status panel says how the transfer ended");
    Require(!driver.exclusive(), "the operating system has the controller again");
    Require(talverk::testing_support::EndsWithHandBack(driver.written()),
            "command byte, mouse port and keyboard are handed back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HostilePortDriver driver({data, size});
    talverk::events::VirtualClockPump pump;
    talverk::editor::fakes::ScriptedFileChooser files;
    talverk::editor::fakes::RecordingMessageBox messages;
    talverk::editor::SetupWindow window(driver, pump, files, messages);
    window.StartUp();
    talverk::form::MainForm& form = window.form();

    for (talverk::form::CommandButton* transfer :
         {&form.ReadEEPROMCmdBtn, &form.WriteEEPROMCmdBtn}) {
        const auto started = pump.now();
        transfer->click();
        Require(pump.now() - started < kLongestTransfer, "the transfer ends");
        RequireCleanEnd(driver, form);
    }
    return 0;
}
