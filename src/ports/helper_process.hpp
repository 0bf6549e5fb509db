#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/helper_connection.hpp"
#include "ports/line_reader.hpp"

namespace talverk::ports {

// What starts the helper with an administrator's consent.
inline constexpr std::string_view kElevator = "pkexec";

// talverk-portd as a child process started with `command`, speaking on its standard input and
// output through a socket; its error output stays this program's.
class HelperProcess final : public HelperConnection {
  public:
    explicit HelperProcess(std::vector<std::string> command);
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() override;

    bool send(std::string_view line) override;
    std::optional<std::string> receive() override;
    std::string whyGone() override;
    bool gone() override;

  private:
    // Closes the connection and waits for the helper to end.
    void reap();

    std::vector<std::string> command_;
    int socket_ = -1;
    pid_t pid_ = -1;
    // errno of a helper that could not be started; 0 when it was.
    int startError_ = 0;
    std::optional<LineReader> responses_;
    // The wait status of the helper once it has ended.
    int ended_ = 0;
};

}  // namespace talverk::ports
