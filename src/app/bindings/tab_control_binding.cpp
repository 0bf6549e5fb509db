/*
 * Builds one empty page per caption of the strip and links the current tab both ways between
 * widget and model. Mouse releases take a separate path, through an event filter on the tab bar.
 * The pages are kept in tab order, so an index into them is also a tab index.
 */
#include "app/bindings/tab_control_binding.hpp"

#include <QEvent>
#include <QTabBar>

#include "app/bindings/model_text.hpp"

namespace talverk::app {
namespace {

// Tells the strip of each mouse button let go over its tab bar, which owns the watch.
class ReleaseWatch final : public QObject {
  public:
    ReleaseWatch(form::TabStrip& strip, QTabBar& bar) : QObject(&bar), strip_(strip) {
        bar.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The strip hears of the release before the tab bar handles it; the event is then
            // passed on, not swallowed.
            strip_.mouseButtonReleased();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    form::TabStrip& strip_;
};

}  // namespace

TabControlBinding::TabControlBinding(form::TabStrip& strip, QWidget& parent)
    : KindBinding(strip, *new QTabWidget(&parent)) {
    QTabWidget& tabs = view();
    const QString pageName = FromUtf8(strip.row().name) + QStringLiteral("Page%1");
    for (const std::string_view caption : strip.tabCaptions()) {
        // The tab control takes the page.
        auto* page = new QWidget;
        // The size before the push is the page's number, so names count from 0: the first ends in
        // Page0.
        page->setObjectName(pageName.arg(pages_.size()));
        tabs.addTab(page, FromUtf8(caption));
        pages_.push_back(page);
    }
    // Connected after the pages are added, because the first addTab makes its page current and
    // emits currentChanged, which would set the model's tab.
    forwardValue(&QTabWidget::currentChanged, &form::TabStrip::setCurrentTab);
    tabs.tabBar()->setFocusPolicy(Qt::StrongFocus);
    new ReleaseWatch(strip, *tabs.tabBar());
}

QWidget& TabControlBinding::focusWidget() const {
    return *view().tabBar();
}

void TabControlBinding::showValue() {
    // Setting the index already shown emits nothing, so a tab chosen by the user does not loop
    // back.
    view().setCurrentIndex(model().currentTab());
}

}  // namespace talverk::app
