/*
 * Closes a held handle at most once, as reset() empties the member before calling CloseHandle.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sys/windows/unique_handle.hpp"

namespace talverk::sys {

bool UniqueHandle::valid() const {
    return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
}

bool UniqueHandle::reset() {
    const bool held = valid();
    void* handle = std::exchange(handle_, nullptr);
    // Holding nothing counts as success.
    return !held || ::CloseHandle(handle) != 0;
}

}  // namespace talverk::sys
