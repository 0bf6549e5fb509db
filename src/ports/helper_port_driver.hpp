#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/port_driver.hpp"
#include "ports/helper_connection.hpp"
#include "ports/helper_launch.hpp"
#include "ports/port_helper_protocol.hpp"
#include "reader/keyboard_line_watch.hpp"

namespace talverk::ports {

// Where talverk-portd lands when installed.
std::filesystem::path InstalledPortHelper();

// The folder of the running program; empty when the system cannot tell.
std::filesystem::path ProgramFolder();
// talverk-portd in `folder` when it is there, else at its install location.
std::filesystem::path FindPortHelper(const std::filesystem::path& folder = ProgramFolder());
// talverk-portd-sim in `folder`: it is never installed, and the installed talverk-portd is never
// taken in its place.
std::filesystem::path FindSimulatedPortHelper(
    const std::filesystem::path& folder = ProgramFolder());
// The command that starts the helper: directly when simulated or already root, else through
// pkexec, so that the program itself never runs as root.
std::vector<std::string> HelperCommand(const HelperLaunch& launch, bool root);

// The controller's ports through talverk-portd, the privileged helper that alone touches the port
// device and the kernel's bindings. Opening starts the helper and asks it to open; closing ends it
// and waits for it. A helper that cannot be started or refuses fails the open, with its reason in
// failureMessage(). Should it go away later, every call fails until the driver is opened again;
// opening an open driver whose helper has ended since starts a fresh one.
//
// A helper that goes away while it may hold the controller (exclusive use, or the reader told
// something that the transfer's tail has not undone) leaves the PC without a keyboard. So a fresh
// helper is started at once and told what the one before was told since the keyboard line was
// last at rest, and the write that went unanswered; it runs the transfer's tail while the transfer
// here fails on. Its answer is taken when exclusive use ends: failureMessage() then says that a
// fresh helper handed the keyboard back, or that the keyboard may stay disabled and how to get it
// back by hand; the launch's `told` hears it at once, as it hears why exclusive use was refused.
class HelperPortDriver final : public link::PortDriver {
  public:
    explicit HelperPortDriver(HelperLaunch launch = {});
    HelperPortDriver(const HelperPortDriver&) = delete;
    HelperPortDriver& operator=(const HelperPortDriver&) = delete;
    ~HelperPortDriver() override;

    bool open() override;
    void close() override;
    std::optional<std::uint8_t> readByte(std::uint16_t port) override;
    bool writeByte(std::uint16_t port, std::uint8_t value) override;
    bool beginExclusive() override;
    void endExclusive() override;
    std::string failureMessage() const override { return failure_; }
    link::HandedBackBy handedBackBy() const override { return handedBackBy_; }

  private:
    // The helper's response; empty when it has gone away, and then the keyboard is seen to.
    std::optional<HelperResponse> exchange(const HelperRequest& request);
    // The helper went away while `unanswered` was on its way.
    void lost(const HelperRequest& unanswered);
    void startHandBack(const HelperRequest& unanswered);
    // Takes the fresh helper's answer, if one is awaited.
    void finishHandBack();
    void handBackFailed(const std::string& why);
    // Passes the failureMessage() on to whoever the launch names.
    void tell() const;

    HelperLaunch launch_;
    std::unique_ptr<HelperConnection> helper_;
    bool open_ = false;
    // Exclusive use asked for and not known to have ended.
    bool exclusive_ = false;
    // What the helper's controller took for the reader, and the writes since the line was last at
    // rest: what a fresh helper needs to finish the transfer's tail.
    reader::KeyboardLineWatch line_;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> sinceRest_;
    // A fresh helper running the hand-back, until its answer is taken.
    std::unique_ptr<HelperConnection> rescuer_;
    std::string failure_;
    link::HandedBackBy handedBackBy_ = link::HandedBackBy::kHolder;
};

}  // namespace talverk::ports
