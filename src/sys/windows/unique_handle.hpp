#pragma once

#include <utility>

namespace talverk::sys {

// A Windows HANDLE (a void*), closed when this ends. Holds none when empty or
// INVALID_HANDLE_VALUE, as the calls that make handles answer a failure in one or the other.
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(void* handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    void* get() const { return handle_; }
    bool valid() const;
    // Gives the handle up without closing it.
    void* release() { return std::exchange(handle_, nullptr); }
    // False, with GetLastError set, when closing failed.
    bool reset();

  private:
    void* handle_ = nullptr;
};

}  // namespace talverk::sys
