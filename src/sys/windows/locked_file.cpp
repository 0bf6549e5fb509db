#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "sys/locked_file.hpp"
#include "sys/sha256.hpp"
#include "sys/windows/unique_handle.hpp"
#include "sys/windows/windows_text.hpp"

namespace talverk::sys {

namespace {

// One object for the whole machine, named after the path as written with forward slashes: a
// kernel object's name holds no backslash past its namespace.
std::wstring LockObjectName(const std::filesystem::path& path) {
    const std::wstring prefix = L"Global\\talverk-lock:";
    const std::wstring generic = path.generic_wstring();
    if (prefix.size() + generic.size() <= MAX_PATH) {
        return prefix + generic;
    }
    // A name has room for MAX_PATH characters: a long path keeps its start, and a digest of the
    // whole keeps two long paths that start alike apart.
    const std::u8string utf8 = path.generic_u8string();
    const std::string digest =
        Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
    const std::wstring tail = L"~" + std::wstring(digest.begin(), digest.begin() + 32);
    return prefix + generic.substr(0, MAX_PATH - prefix.size() - tail.size()) + tail;
}

}  // namespace

// The object lives while a handle to it is open, so a holder that dies lets it go.
struct LockedFile::Hold {
    UniqueHandle mutex;
};

LockedFile::LockedFile(const std::filesystem::path& path) {
    UniqueHandle mutex{::CreateMutexW(nullptr, FALSE, LockObjectName(path).c_str())};
    const DWORD error = ::GetLastError();
    // Another user's object refuses this user's full access: it is there, so it is held.
    if (error == ERROR_ALREADY_EXISTS || (!mutex.valid() && error == ERROR_ACCESS_DENIED)) {
        state_ = State::kHeldElsewhere;
        return;
    }
    if (!mutex.valid()) {
        error_ = static_cast<int>(error);
        return;
    }
    hold_ = std::make_unique<Hold>(Hold{std::move(mutex)});
    state_ = State::kHeld;
}

LockedFile::~LockedFile() = default;

std::string LockedFile::reason() const {
    if (state_ != State::kFailed) {
        return {};
    }
    return WindowsErrorText(static_cast<unsigned long>(error_));
}

}  // namespace talverk::sys
