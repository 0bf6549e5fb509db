/*
 * Turns Windows error codes and UTF-16 into UTF-8 text. A code is looked up in the errno table
 * first; one without a match gets the system's message, converted by Utf8FromWide.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sys/windows/windows_text.hpp"

#include <cerrno>
#include <climits>
#include <string>

#include "sys/error_text.hpp"

namespace talverk::sys {

namespace {

int MatchingErrno(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            // Marks a code without a match, as no errno is 0.
            return 0;
    }
}

std::string SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    // The system allocates the text and stores its address through the pointer, hence the cast.
    // Ignoring inserts keeps a "%1" in a message from asking for arguments that are not passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return "Windows error " + std::to_string(error);
    }
    std::wstring_view text(buffer, length);
    // Its line end and full stop do not belong inside our own sentences.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.remove_suffix(1);
    }
    // The view points into the buffer, so the conversion comes before LocalFree.
    std::string words = Utf8FromWide(text);
    ::LocalFree(buffer);
    return words;
}

}  // namespace

std::string Utf8FromWide(std::wstring_view text) {
    // The conversion takes its length as an int and fails on a length of 0.
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    const int wide = static_cast<int>(text.size());
    // The first call only measures. With the length given, no terminator is counted: one wide "é"
    // makes a size of 2.
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string WindowsErrorText(unsigned long error) {
    if (const int number = MatchingErrno(error); number != 0) {
        return ErrorText(number);
    }
    return SystemText(error);
}

}  // namespace talverk::sys
