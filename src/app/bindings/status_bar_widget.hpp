#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "form/control_catalogue.hpp"
#include "form/status_panel_bar.hpp"

namespace talverk::app {

// The eight sunken panels of the status bar; the value panels show the model's four texts. Panel n
// (1 to 8) is the child named "StatusBarPanel<n>". A screen reader finds a status bar whose panels
// say their texts, each value panel described by the label panel before it.
class StatusBarWidget final : public QWidget {
  public:
    explicit StatusBarWidget(QWidget* parent);

    void showPanels(const form::StatusPanelBar& bar);

  private:
    std::array<QLabel*, form::kStatusPanels.size()> panels_{};
};

}  // namespace talverk::app
