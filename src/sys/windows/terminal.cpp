#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "sys/terminal.hpp"

#include <io.h>
#include <windows.h>

namespace talverk::sys {

namespace {

HANDLE Console(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool IsTerminal(int fd) {
    return Console(fd) != nullptr;
}

void DiscardTypedAhead(int fd) {
    if (const HANDLE console = Console(fd)) {
        ::FlushConsoleInputBuffer(console);
    }
}

}  // namespace talverk::sys
