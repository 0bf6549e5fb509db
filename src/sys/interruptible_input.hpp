#pragma once

#include <array>
#include <functional>
#include <memory>
#include <streambuf>
#include <utility>

namespace talverk::sys {

// Input from a descriptor whose waits a held signal ends: once `stopped` says so, the input ends,
// so a Ctrl+C at a prompt is not left waiting for Enter. No signal slips in between the check and
// the wait.
class InterruptibleInput final : public std::streambuf {
  public:
    InterruptibleInput(int fd, std::function<bool()> stopped)
        : fd_(fd), stopped_(std::move(stopped)) {}
    InterruptibleInput(const InterruptibleInput&) = delete;
    InterruptibleInput& operator=(const InterruptibleInput&) = delete;
    ~InterruptibleInput() override;

  protected:
    int_type underflow() override;

  private:
    // Where the platform reads on a thread of its own (Windows, whose console and pipes cannot be
    // waited on together with a console event): that thread's side. Null elsewhere.
    struct Reader;

    int fd_;
    std::function<bool()> stopped_;
    std::array<char, 256> buffer_{};
    std::shared_ptr<Reader> reader_;
};

}  // namespace talverk::sys
