#pragma once

#include <QTabWidget>
#include <vector>

#include "app/bindings/control_binding.hpp"
#include "form/tab_strip.hpp"

namespace talverk::app {

// The tab control with one page widget per tab; a click on a tab sets the model's page, and every
// mouse button let go over the tabs reaches the model as well. It takes the focus on its tab bar.
class TabControlBinding final : public KindBinding<form::TabStrip, QTabWidget> {
  public:
    TabControlBinding(form::TabStrip& strip, QWidget& parent);

    QWidget& focusWidget() const override;
    // The widgets that hold each page's controls, named "<control>Page<n>".
    const std::vector<QWidget*>& pages() const { return pages_; }
    QTabWidget& tabs() const { return view(); }

  private:
    void showValue() override;

    std::vector<QWidget*> pages_;
};

}  // namespace talverk::app
