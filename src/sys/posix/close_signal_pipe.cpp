#include "sys/close_signal_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace talverk::sys {
namespace {

constexpr std::array<int, 3> kCloseSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t gWriteEnd = -1;

extern "C" void NoteCloseSignal(int signal) {
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; nothing more is needed.
    [[maybe_unused]] const ssize_t written = write(gWriteEnd, &number, 1);
    errno = saved;
}

// The read end of a pipe made once and never closed: the handler may run on any thread, even while
// the main thread takes the handling down, and must never write into a descriptor that was closed
// and has been given to something else since. -1 when no pipe could be made.
int ReadEnd() {
    static const int readEnd = [] {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
            return -1;
        }
        gWriteEnd = ends[1];
        return ends[0];
    }();
    return readEnd;
}

}  // namespace

CloseSignalPipe::CloseSignalPipe() : readEnd_(ReadEnd()) {
    if (readEnd_ < 0) {
        return;
    }
    // What an earlier handling caught on its way out asks nothing of this one.
    drain();
    handlers_.emplace(kCloseSignals, NoteCloseSignal);
}

void CloseSignalPipe::drain() const {
    std::array<unsigned char, 16> drained{};
    while (read(readEnd_, drained.data(), drained.size()) > 0) {
    }
}

}  // namespace talverk::sys
