#include "app/status_bar_widget.hpp"

namespace talverk::app {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const form::StatusPanelRow& row = form::kStatusPanels[i];
        auto* panel = new QLabel(FromUtf8(row.text), this);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setGeometry(left, 2, row.width, 21);
        left += row.width + 1;
        panels_[i] = panel;
    }
}

void StatusBarWidget::showPanels(const form::StatusPanelBar& bar) {
    panels_[1]->setText(QString::fromStdString(bar.fileName()));
    panels_[3]->setText(QString::fromStdString(bar.keyboardStatus()));
    panels_[5]->setText(QString::fromStdString(bar.mouseStatus()));
    panels_[7]->setText(QString::fromStdString(bar.status()));
}

}  // namespace talverk::app
