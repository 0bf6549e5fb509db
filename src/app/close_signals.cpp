/*
 * Turns signals into a callback run by the event loop, by way of a pipe. The handler writes one
 * byte, the notifier wakes on the read end, and its slot empties the pipe before calling onClose_.
 * The write end is a global, as a signal handler gets no object to work on.
 */
#include "app/close_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace talverk::app {
namespace {

constexpr std::array<int, 3> kCloseSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t gWriteEnd = -1;

extern "C" void NoteCloseSignal(int signal) {
    // write may change errno under the code that was interrupted.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; nothing more is needed.
    [[maybe_unused]] const ssize_t written = write(gWriteEnd, &number, 1);
    errno = saved;
}

}  // namespace

CloseSignals::CloseSignals(std::function<void()> onClose) : onClose_(std::move(onClose)) {
    // Non-blocking, so a full pipe cannot stall the handler and the draining loop ends when the
    // pipe is empty. If this fails, the signals keep their former handling.
    if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ = {-1, -1};
        return;
    }
    gWriteEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        std::array<unsigned char, 16> drained{};
        // Signals that gathered before this wake-up are drained together and lead to one call.
        while (read(pipe_[0], drained.data(), drained.size()) > 0) {
        }
        onClose_();
    });
    struct sigaction action {};
    action.sa_handler = NoteCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
        sigaction(kCloseSignals[i], nullptr, &former_[i]);
        if (former_[i].sa_handler != SIG_IGN) {
            sigaction(kCloseSignals[i], &action, nullptr);
        }
    }
}

CloseSignals::~CloseSignals() {
    if (pipe_[0] < 0) {
        return;
    }
    // Handlers go back first, so none of them can write to a descriptor that is already closed.
    for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
        sigaction(kCloseSignals[i], &former_[i], nullptr);
    }
    gWriteEnd = -1;
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
}

}  // namespace talverk::app
