#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "app/bindings/control_binding.hpp"
#include "editor/setup_window.hpp"
#include "form/form_observer.hpp"

namespace talverk::app {

class TabControlBinding;

// The window a technician sees: one binding per control of the form, its widget at the
// catalogue's place (see ControlBinding); the tab pages not shown at start are bound after the
// first paint. A close request goes to the setup window, which holds it
// during a transfer; the window closes once the setup window has ended.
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
    void paintEvent(QPaintEvent* event) override;

  private:
    void controlChanged(const form::Control& control, form::Property property) override;

    // Binds the controls of a tab page (or of the window itself, kWindowLevel), once.
    void bindPage(int page);
    void bindEveryPage();
    // Each label is the buddy of the control it names; a drop-down list named by a check box or
    // frame knows it.
    void pairLabels();
    // Tab goes from the tab bar through the controls of the page shown, in the catalogue's order,
    // to the command buttons.
    void chainTabs();
    // nullptr for the window itself, which shows its caption as its title.
    std::unique_ptr<ControlBinding> bind(form::Control& control);
    QWidget& containerOf(const form::ControlRow& row);
    QWidget& pageWidget(int page) const;
    void place(QWidget& widget, const form::ControlRow& row);
    // The pages start below the tab strip, where the catalogue's places start at the tab
    // control's own corner; known only once the tab control has been laid out.
    void shiftUnderTabStrip(QWidget& page);
    void mirrorAll(const form::Control& control);
    void pressButton(form::CommandButton& button);

    editor::SetupWindow& setup_;
    form::MainForm& form_;
    QString captionSuffix_;
    std::unordered_map<const form::Control*, std::unique_ptr<ControlBinding>> bindings_;
    // Each control's widget and the widget that holds the focus for it.
    std::unordered_map<const QWidget*, form::Control*> controls_;
    std::unordered_map<std::string_view, QWidget*> frames_;
    TabControlBinding* tabs_ = nullptr;
    std::set<int> boundPages_;
    bool pagesShifted_ = false;
    bool restScheduled_ = false;
};

}  // namespace talverk::app
