/*
 * Shows the form in one fixed-size window and carries changes between its controls and their
 * widgets. bindPage builds one page: bind makes the widgets, labels are paired, the tab order is
 * chained, and mirrorAll shows the model's present state. After that, controlChanged passes model
 * changes to the bindings, while focus changes and clicks go back to the model. The window level
 * has to be bound first, because it makes the tab control whose pages hold the other controls.
 */
#include "app/bindings/main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <vector>

#include "app/bindings/accessible_faces.hpp"
#include "app/bindings/button_binding.hpp"
#include "app/bindings/check_box_binding.hpp"
#include "app/bindings/drop_down_box.hpp"
#include "app/bindings/drop_down_list_binding.hpp"
#include "app/bindings/frame_binding.hpp"
#include "app/bindings/key_box_binding.hpp"
#include "app/bindings/label_binding.hpp"
#include "app/bindings/model_text.hpp"
#include "app/bindings/option_binding.hpp"
#include "app/bindings/status_bar_binding.hpp"
#include "app/bindings/tab_control_binding.hpp"
#include "app/bindings/text_box_binding.hpp"
#include "app/bindings/widget_look.hpp"
#include "form/control_catalogue.hpp"
#include "form/control_names.hpp"

namespace talverk::app {
namespace {

using form::ControlKind;
using form::Property;

// The busy pointer over the window while a transfer runs.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so a copy would restore once more than was set.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The rows of `page` inside `frame` that take the focus, in the catalogue's order, those of a frame
// at the frame's place; the tab control's aside.
void AddFocusRows(int page, std::string_view frame, std::vector<const form::ControlRow*>& rows) {
    for (const form::ControlRow& row : form::kControlCatalogue) {
        if (row.page != page || row.frame != frame || row.kind == ControlKind::kTabControl) {
            continue;
        }
        // A frame is no stop itself; its contents are added here, before the rows that follow it
        // in the catalogue.
        if (row.kind == ControlKind::kFrame) {
            AddFocusRows(page, row.name, rows);
        } else if (form::TakesFocus(row.kind)) {
            rows.push_back(&row);
        }
    }
}

}  // namespace

MainWindow::MainWindow(editor::SetupWindow& setup, QString captionSuffix)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      setup_(setup),
      form_(setup.form()),
      captionSuffix_(std::move(captionSuffix)) {
    InstallAccessibleFaces();
    const form::Place& size = form::Row("MainForm").place;
    setFixedSize(size.width, size.height);
    // Set before the widgets are made: they inherit it, and ControlBinding sets a font just where
    // a control's differs.
    setFont(ArialFont(form::kWindowFontPoints));
    bindPage(form::kWindowLevel);
    bindPage(tabs_->tabs().currentIndex());
    form_.setObserver(this);
    // The pages not shown at start are built once the window has been painted, or as soon as one
    // is shown or the form needs one of its controls.
    connect(&tabs_->tabs(), &QTabWidget::currentChanged, this, &MainWindow::bindPage);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // `now` is null when the focus leaves the application; nothing is found then, and the
        // model keeps its focus.
        if (const auto found = controls_.find(now); found != controls_.end()) {
            found->second->setFocus();
        }
    });
    // When the setup ends by itself, this close finds ended() true in closeEvent and is accepted.
    setup_.onEnded([this] { close(); });
    if (const QScreen* shown = screen()) {
        move(shown->availableGeometry().center() - rect().center());
    }
}

MainWindow::~MainWindow() {
    // The form is borrowed and may live on, so it must stop reporting to a window that is going
    // away.
    form_.setObserver(nullptr);
}

void MainWindow::bindPage(int page) {
    if (boundPages_.contains(page)) {
        return;
    }
    // Marked before the work, because chainTabs walks boundPages_ and has to find this page there.
    boundPages_.insert(page);
    std::vector<const form::Control*> bound;
    // A frame must come before the controls inside it in the form's order, since containerOf looks
    // up the frame's widget, which bind records when it makes it.
    for (form::Control* control : form_.controls()) {
        if (control->row().page != page) {
            continue;
        }
        bound.push_back(control);
        if (std::unique_ptr<ControlBinding> binding = bind(*control)) {
            // Focus can land on either widget, so both lead to the control; where they are the
            // same, the second emplace does nothing.
            controls_.emplace(&binding->widget(), control);
            controls_.emplace(&binding->focusWidget(), control);
            bindings_.emplace(control, std::move(binding));
        }
    }
    pairLabels();
    if (tabs_ != nullptr) {
        chainTabs();
    }
    for (const form::Control* control : bound) {
        mirrorAll(*control);
        if (const auto found = bindings_.find(control); found != bindings_.end()) {
            // A control without a size takes that of its caption.
            place(found->second->widget(), control->row());
        }
    }
    if (page == form::kWindowLevel) {
        return;
    }
    // A page bound before the window is first shown is left to showEvent; a later one is shifted
    // here, after its widgets have been placed.
    if (pagesShifted_) {
        shiftUnderTabStrip(pageWidget(page));
    }
    // Widgets made under a page already shown stay hidden until told.
    if (pageWidget(page).isVisible()) {
        for (const form::Control* control : bound) {
            bindings_.at(control)->widget().show();
        }
    }
}

void MainWindow::bindEveryPage() {
    for (std::size_t page = 0; page < tabs_->pages().size(); ++page) {
        bindPage(static_cast<int>(page));
    }
}

void MainWindow::pairLabels() {
    std::unordered_map<const form::ControlRow*, QWidget*> widgets;
    for (const auto& [control, binding] : bindings_) {
        widgets.emplace(&control->row(), &binding->widget());
    }
    for (const auto& [control, binding] : bindings_) {
        const form::ControlRow* namer = form::Namer(control->row());
        const auto found = widgets.find(namer);
        // A namer that is not bound yet is skipped; bindPage pairs all bindings again each time it
        // builds a page.
        if (found == widgets.end()) {
            continue;
        }
        // A label takes the control as its buddy, which also moves the focus there on its
        // mnemonic. Other namers have no buddy, so a drop-down list is told of them for its
        // accessible face.
        if (auto* label = qobject_cast<QLabel*>(found->second)) {
            label->setBuddy(&binding->focusWidget());
        } else if (auto* list = dynamic_cast<DropDownBox*>(&binding->widget())) {
            list->setNamer(found->second);
        }
    }
}

// Rebuilds the whole chain: the tab control, then the bound pages' controls, then those of the
// window level. With rows a and b it sets tab control to a, then a to b, so each call extends the
// end of the chain.
void MainWindow::chainTabs() {
    std::unordered_map<const form::ControlRow*, QWidget*> focusWidgets;
    for (const auto& [control, binding] : bindings_) {
        focusWidgets.emplace(&control->row(), &binding->focusWidget());
    }
    std::vector<const form::ControlRow*> rows;
    for (const int page : boundPages_) {
        if (page != form::kWindowLevel) {
            AddFocusRows(page, {}, rows);
        }
    }
    AddFocusRows(form::kWindowLevel, {}, rows);
    QWidget* previous = &tabs_->focusWidget();
    for (const form::ControlRow* row : rows) {
        if (const auto found = focusWidgets.find(row); found != focusWidgets.end()) {
            QWidget::setTabOrder(previous, found->second);
            previous = found->second;
        }
    }
}

// The casts rely on the row's kind matching the control's real type. The window itself gets no
// binding, hence the null that bindPage checks for.
std::unique_ptr<ControlBinding> MainWindow::bind(form::Control& control) {
    const form::ControlRow& row = control.row();
    QWidget& parent = containerOf(row);
    switch (row.kind) {
        case ControlKind::kWindow:
            return nullptr;
        case ControlKind::kTabControl: {
            auto tabs =
                std::make_unique<TabControlBinding>(static_cast<form::TabStrip&>(control), parent);
            // A borrowed pointer: bindPage stores the binding in bindings_, which owns it.
            tabs_ = tabs.get();
            return tabs;
        }
        case ControlKind::kStatusBar:
            return std::make_unique<StatusBarBinding>(static_cast<form::StatusPanelBar&>(control),
                                                      parent);
        case ControlKind::kButton:
            return std::make_unique<ButtonBinding>(
                static_cast<form::CommandButton&>(control), parent,
                [this](form::CommandButton& button) { pressButton(button); });
        case ControlKind::kFrame: {
            auto frame = std::make_unique<FrameBinding>(control, parent);
            frames_.emplace(row.name, &frame->widget());
            return frame;
        }
        case ControlKind::kLabel:
            return std::make_unique<LabelBinding>(control, parent);
        case ControlKind::kCheckBox:
            return std::make_unique<CheckBoxBinding>(static_cast<form::CheckBox&>(control), parent);
        case ControlKind::kOption:
            return std::make_unique<OptionBinding>(static_cast<form::OptionButton&>(control),
                                                   parent);
        case ControlKind::kDropDownList:
            return std::make_unique<DropDownListBinding>(static_cast<form::DropDownList&>(control),
                                                         parent);
        case ControlKind::kTextBox: {
            auto& box = static_cast<form::TextBox&>(control);
            if (row.look.multiLine) {
                return std::make_unique<MultiLineTextBinding>(box, parent);
            }
            return std::make_unique<TextBoxBinding>(box, parent);
        }
        case ControlKind::kKeyBox:
            return std::make_unique<KeyBoxBinding>(static_cast<form::KeyBox&>(control), parent,
                                                   setup_.pump());
    }
    return nullptr;
}

QWidget& MainWindow::containerOf(const form::ControlRow& row) {
    if (!row.frame.empty()) {
        return *frames_.at(row.frame);
    }
    if (row.page == form::kWindowLevel) {
        return *this;
    }
    return pageWidget(row.page);
}

QWidget& MainWindow::pageWidget(int page) const {
    return *tabs_->pages().at(static_cast<std::size_t>(page));
}

// A height counts just when there is a width too. A row of 120 by 20 is taken as it stands, 120 by
// 0 keeps its width and gets the natural height, and 0 by 20 gets both natural sizes.
void MainWindow::place(QWidget& widget, const form::ControlRow& row) {
    const form::Place& at = row.place;
    if (at.width > 0 && at.height > 0) {
        widget.setGeometry(at.left, at.top, at.width, at.height);
        return;
    }
    // Polishing applies the final style and font, on which the size hint depends.
    widget.ensurePolished();
    const QSize natural = widget.sizeHint();
    widget.setGeometry(at.left, at.top, at.width > 0 ? at.width : natural.width(),
                       natural.height());
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (pagesShifted_) {
        return;
    }
    // Shifting the same children twice would move them too far. Once this is set, bindPage shifts
    // the pages it builds later.
    pagesShifted_ = true;
    for (const int page : boundPages_) {
        if (page != form::kWindowLevel) {
            shiftUnderTabStrip(pageWidget(page));
        }
    }
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!restScheduled_) {
        restScheduled_ = true;
        // A zero timer fires from the event loop, after this paint has returned, so building the
        // other pages does not hold up the first picture.
        QTimer::singleShot(0, this, &MainWindow::bindEveryPage);
    }
}

// Places in the catalogue count from the tab control's corner, but a child's position counts from
// its page. With the page at (2, 25) in the tab control, a child placed at (10, 40) moves to (8,
// 15) and so appears at (10, 40) of the tab control.
void MainWindow::shiftUnderTabStrip(QWidget& page) {
    const QPoint offset = page.mapTo(&tabs_->widget(), QPoint(0, 0));
    for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->move(child->pos() - offset);
    }
}

// Closes open modal windows first, then itself by way of closeEvent, so the setup is still asked.
void MainWindow::closeOnSignal() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isModal() && window->isVisible()) {
            window->close();
        }
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!setup_.ended()) {
        setup_.requestClose();
    }
    // Asked again, since requestClose may or may not have ended the setup; if it has not, the
    // window stays open.
    if (setup_.ended()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::pressButton(form::CommandButton& button) {
    if (&button == &form_.ReadEEPROMCmdBtn || &button == &form_.WriteEEPROMCmdBtn) {
        // A named object, so the busy pointer lasts until click returns; an unnamed one would
        // restore the pointer at once.
        const BusyCursor busy;
        button.click();
        return;
    }
    button.click();
}

void MainWindow::controlChanged(const form::Control& control, form::Property property) {
    // A page not built yet shows its controls' state once it is; the focus cannot wait.
    if (property == Property::kFocus) {
        bindPage(control.row().page);
    }
    if (const auto found = bindings_.find(&control); found != bindings_.end()) {
        found->second->mirror(property);
    } else if (&control == &form_.Window && property == Property::kCaption) {
        // The form's window has no binding, so its caption goes to the title bar from here.
        setWindowTitle(FromUtf8(control.caption()) + captionSuffix_);
    }
}

void MainWindow::mirrorAll(const form::Control& control) {
    // Items go before the value, and the text before the selection, since the later one refers to
    // the earlier. The focus is left out: controlChanged binds the page for it and then mirrors
    // it.
    for (const Property property :
         {Property::kItems, Property::kValue, Property::kText, Property::kSelection,
          Property::kCaption, Property::kToolTip, Property::kEnabled, Property::kTabStop}) {
        controlChanged(control, property);
    }
}

}  // namespace talverk::app
