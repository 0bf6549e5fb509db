#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/line_reader.hpp"
#include "link/port_driver.hpp"
#include "link/port_helper_protocol.hpp"

namespace talverk::link {

// Where talverk-portd lands when installed.
std::filesystem::path InstalledPortHelper();

// talverk-portd, and how to start it.
struct HelperLaunch {
    // Found next to the running program or at its install location when empty.
    std::filesystem::path helper{};
    // A simulated controller with a reader behind the helper instead of this PC's, for tests and
    // measurements. It needs no privilege, so the helper is started directly.
    bool simulated = false;
};

// The folder of the running program; empty when the system cannot tell.
std::filesystem::path ProgramFolder();
// talverk-portd in `folder` when it is there, else at its install location.
std::filesystem::path FindPortHelper(const std::filesystem::path& folder = ProgramFolder());
// The command that starts the helper: directly when simulated or already root, else through
// pkexec, so that the program itself never runs as root.
std::vector<std::string> HelperCommand(const HelperLaunch& launch, bool root);

// The controller's ports through talverk-portd, the privileged helper that alone touches the port
// device and the kernel's bindings. Opening starts the helper and asks it to open; closing ends it
// and waits for it. A helper that cannot be started or refuses fails the open, with its reason in
// failureMessage(). Should it go away later, every call fails until the driver is opened again.
class HelperPortDriver final : public PortDriver {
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

  private:
    bool start();
    // The helper's response; empty when it has gone away, and then it is waited for.
    std::optional<HelperResponse> exchange(const HelperRequest& request);
    bool ok(const HelperRequest& request);
    // Closes the connection, which tells the helper to finish, and waits for it to end.
    void stop();

    HelperLaunch launch_;
    std::vector<std::string> command_;
    int socket_ = -1;
    pid_t pid_ = -1;
    std::optional<LineReader> responses_;
    bool open_ = false;
    // The wait status of the helper that ended last.
    int ended_ = 0;
    std::string failure_;
};

}  // namespace talverk::link
