#include "app/bindings/status_bar_widget.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/bindings/model_text.hpp"

namespace talverk::app {
namespace {

constexpr int kPanelTop = 2;
constexpr int kPanelHeight = 21;
constexpr int kPanelGap = 1;
constexpr int kPanelIndent = 2;

// What a screen reader reads out when asked for the status bar. Each panel is a label, which says
// its text as its name and tells of each change. Qt's cache owns the interface.
QAccessibleInterface* StatusBarInterface(const QString&, QObject* object) {
    if (auto* bar = dynamic_cast<StatusBarWidget*>(object)) {
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    }
    return nullptr;
}

}  // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    [[maybe_unused]] static const bool kFactoryInstalled =
        (QAccessible::installFactory(StatusBarInterface), true);
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const form::StatusPanelRow& row = form::kStatusPanels[i];
        auto* panel = new QLabel(FromUtf8(row.text), this);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(kPanelIndent);
        panel->setGeometry(left, kPanelTop, row.width, kPanelHeight);
        // A value panel follows the label panel that says what it shows.
        if (row.text.empty() && i > 0) {
            panel->setAccessibleDescription(FromUtf8(form::kStatusPanels[i - 1].text));
        }
        left += row.width + kPanelGap;
        panels_[i] = panel;
    }
}

void StatusBarWidget::showPanels(const form::StatusPanelBar& bar) {
    const form::StatusValuePanels& at = form::kStatusValuePanels;
    // A name wider than its panel keeps its start and its extension; a screen reader says it
    // whole, and the tool tip gives the whole path.
    QLabel& file = *panels_[at.fileName];
    const QString name = FromUtf8(bar.fileName());
    file.setAccessibleName(name);
    file.setText(file.fontMetrics().elidedText(name, Qt::ElideMiddle,
                                               file.contentsRect().width() - kPanelIndent));
    file.setToolTip(FromUtf8(bar.filePath()));
    panels_[at.keyboardStatus]->setText(QString::fromStdString(bar.keyboardStatus()));
    panels_[at.mouseStatus]->setText(QString::fromStdString(bar.mouseStatus()));
    panels_[at.status]->setText(QString::fromStdString(bar.status()));
}

}  // namespace talverk::app
