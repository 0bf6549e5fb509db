#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <unordered_map>

#include "editor/setup_window.hpp"
#include "form/form_observer.hpp"

class QTabWidget;

namespace talverk::app {

class StatusBarWidget;

// The window a technician sees: one widget per control of the form, at the catalogue's place and
// named as the control (see ControlObjectName). Widgets mirror the model, with their signals
// blocked meanwhile, and hand every user action to it. A close request goes to the setup window,
// which holds it during a transfer; the window closes once the setup window has ended.
class MainWindow final : public QWidget, private form::FormObserver {
  public:
    // `captionSuffix` follows the caption the model gives the window.
    explicit MainWindow(editor::SetupWindow& setup, QString captionSuffix = {});
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // A close signal: as the close box, but an open dialog, which would block the request, is
    // cancelled first.
    void closeOnSignal();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void controlChanged(const form::Control& control, form::Property property) override;

    void createWidgets();
    QWidget* createWidget(form::Control& control, QWidget* parent);
    QWidget* containerOf(const form::ControlRow& row) const;
    void place(QWidget& widget, const form::ControlRow& row);
    // The pages start below the tab strip, where the catalogue's places start at the tab
    // control's own corner; known only once the tab control has been laid out.
    void shiftPagesUnderTabStrip();
    void mirror(const form::Control& control, QWidget& widget, form::Property property);
    void mirrorAll(const form::Control& control);
    void pressButton(form::CommandButton& button);

    editor::SetupWindow& setup_;
    form::MainForm& form_;
    QString captionSuffix_;
    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    std::unordered_map<const form::Control*, QWidget*> widgets_;
    std::unordered_map<const QWidget*, form::Control*> controls_;
    std::unordered_map<std::string_view, QWidget*> frames_;
    bool pagesShifted_ = false;
};

}  // namespace talverk::app
