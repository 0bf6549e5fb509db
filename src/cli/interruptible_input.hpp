#pragma once

#include <array>
#include <functional>
#include <streambuf>
#include <utility>

namespace talverk::cli {

// Input from a descriptor whose waits a held signal ends: once `stopped` says so, the input ends,
// so a Ctrl+C at a prompt is not left waiting for Enter. No signal slips in between the check and
// the wait.
class InterruptibleInput final : public std::streambuf {
  public:
    InterruptibleInput(int fd, std::function<bool()> stopped)
        : fd_(fd), stopped_(std::move(stopped)) {}

  protected:
    int_type underflow() override;

  private:
    int fd_;
    std::function<bool()> stopped_;
    std::array<char, 256> buffer_{};
};

}  // namespace talverk::cli
