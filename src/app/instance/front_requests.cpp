#include "app/instance/front_requests.hpp"

namespace talverk::app {
namespace {

void BringToFront(QWidget& window) {
    // A window not shown yet comes up in front anyway; one closed stays closed.
    if (window.isHidden()) {
        return;
    }
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.raise();
    window.activateWindow();
}

}  // namespace

FrontRequests::FrontRequests(const sys::UserSocketListener& requests, QWidget& window) {
    if (!requests.listening()) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(requests.descriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [&requests, &window] {
        if (requests.acceptWaiting()) {
            BringToFront(window);
        }
    });
}

}  // namespace talverk::app
