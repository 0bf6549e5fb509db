/*
 * Watches the signal pipe from the event loop and empties it before calling onClose_; without a
 * pipe descriptor there is no notifier and nothing is delivered.
 */
#include "app/instance/close_signals.hpp"

namespace talverk::app {

CloseSignals::CloseSignals(std::function<void()> onClose) : onClose_(std::move(onClose)) {
    if (pipe_.descriptor() < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_.descriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        pipe_.drain();
        onClose_();
    });
}

}  // namespace talverk::app
