#pragma once

#include <utility>

#include "sys/descriptor_calls.hpp"

namespace talverk::sys {

// An open file descriptor, closed when this ends; -1 holds none.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Reports the close's own failure, which for a written file may be the first sign of a lost
    // write.
    bool reset() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || CloseDescriptor(fd);
    }

  private:
    int fd_ = -1;
};

}  // namespace talverk::sys
