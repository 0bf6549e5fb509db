#include "sys/terminal.hpp"

#include <termios.h>
#include <unistd.h>

namespace talverk::sys {

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

void DiscardTypedAhead(int fd) {
    ::tcflush(fd, TCIFLUSH);
}

}  // namespace talverk::sys
