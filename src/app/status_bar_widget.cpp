/*
 * Builds a row of sunken labels from the form's panel table and later fills four of them with
 * current values. Both steps go by position in `panels_`, so the table's rows and the indices in
 * kStatusValuePanels have to agree.
 */
#include "app/status_bar_widget.hpp"

#include "app/model_text.hpp"

namespace talverk::app {
namespace {

constexpr int kPanelTop = 2;
constexpr int kPanelHeight = 21;
constexpr int kPanelGap = 1;
constexpr int kPanelIndent = 2;

}  // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // Needs a table row for each entry of `panels_`.
        const form::StatusPanelRow& row = form::kStatusPanels[i];
        auto* panel = new QLabel(FromUtf8(row.text), this);
        // Object names count from 1, so `panels_[0]` is "StatusBarPanel1".
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(kPanelIndent);
        panel->setGeometry(left, kPanelTop, row.width, kPanelHeight);
        // A first panel 100 wide puts the next at 101, leaving a gap of one pixel.
        left += row.width + kPanelGap;
        panels_[i] = panel;
    }
}

void StatusBarWidget::showPanels(const form::StatusPanelBar& bar) {
    const form::StatusValuePanels& at = form::kStatusValuePanels;
    panels_[at.fileName]->setText(QString::fromStdString(bar.fileName()));
    panels_[at.keyboardStatus]->setText(QString::fromStdString(bar.keyboardStatus()));
    panels_[at.mouseStatus]->setText(QString::fromStdString(bar.mouseStatus()));
    panels_[at.status]->setText(QString::fromStdString(bar.status()));
}

}  // namespace talverk::app
