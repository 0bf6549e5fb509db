/*
 * Builds one widget for each control of the form, then keeps the two sides in step. User actions
 * go from widget signals into the model; changes of the model come back through controlChanged to
 * mirror, which sets a single property on the widget found in widgets_. controls_ is the opposite
 * lookup, needed when the keyboard focus moves. The constructor creates the widgets, mirrors each
 * before placing it, and registers as observer after that. Closing is decided by the setup window:
 * closeEvent accepts only once setup_ has ended.
 */
#include "app/main_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "app/control_object_name.hpp"
#include "app/key_box_edit.hpp"
#include "app/option_radio.hpp"
#include "app/status_bar_widget.hpp"
#include "form/control_catalogue.hpp"

namespace talverk::app {
namespace {

using form::ControlKind;
using form::Property;

// A string_view need not end in a zero byte, so its length is passed along.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Multi-line texts of the model break lines with CR LF.
QString Shown(std::string_view text) {
    return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The size may be fractional, which setPointSize could not take.
QFont ArialFont(double points) {
    QFont font(FromUtf8(form::kFontFamily));
    font.setPointSizeF(points);
    return font;
}

// Labels draw with WindowText and edit fields with Text, so both roles are set and the caller need
// not know which widget it has.
void MakeRed(QWidget& widget) {
    QPalette red = widget.palette();
    red.setColor(QPalette::Text, Qt::red);
    red.setColor(QPalette::WindowText, Qt::red);
    widget.setPalette(red);
}

// Base is the background of an edit field; given the window's colour, the field looks like one
// that takes no typing.
void MakeGrey(QWidget& widget) {
    QPalette grey = widget.palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    widget.setPalette(grey);
}

// The busy pointer over the window while a transfer runs.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so each one set needs exactly one restore; a copy would restore
    // twice.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

struct OptionPlace {
    form::OptionGroup* group;
    int index;
};

// Finds the group and index of an option from its control's address, which the control's row does
// not give. An option in none of these groups makes the lookup in createWidgets throw.
std::unordered_map<const form::Control*, OptionPlace> OptionPlaces(form::MainForm& form) {
    std::unordered_map<const form::Control*, OptionPlace> places;
    for (form::OptionGroup* group :
         {&form.ChangeCRCodeOption, &form.SetKBConfigOption, &form.SendControlOption,
          &form.ExpDateSeparatorOption, &form.ExpDateFormatOption}) {
        for (std::size_t i = 0; i < group->size(); ++i) {
            places.emplace(&(*group)[i], OptionPlace{group, static_cast<int>(i)});
        }
    }
    return places;
}

}  // namespace

// CustomizeWindowHint drops the default decorations, leaving the title and the close button that
// are asked for here.
MainWindow::MainWindow(editor::SetupWindow& setup, QString captionSuffix)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      setup_(setup),
      form_(setup.form()),
      captionSuffix_(std::move(captionSuffix)) {
    const form::Place& size = form::Row("MainForm").place;
    setFixedSize(size.width, size.height);
    setFont(ArialFont(form::kWindowFontPoints));
    createWidgets();
    for (const form::Control* control : form_.controls()) {
        // Mirrored before it is placed: a control without a size is measured by its size hint,
        // which depends on the caption set here.
        mirrorAll(*control);
        if (QWidget* widget = widgets_.at(control); widget != this) {
            // A control without a size takes that of its caption.
            place(*widget, control->row());
        }
    }
    // From here on the model reports its own changes; the state it had before was copied by the
    // loop above.
    form_.setObserver(this);
    // Carries focus changes made by click or Tab into the model. When the focus leaves the
    // program, now is null, nothing is found and the model keeps its focused control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const auto found = controls_.find(now); found != controls_.end()) {
            found->second->setFocus();
        }
    });
    setup_.onEnded([this] { close(); });
    if (const QScreen* shown = screen()) {
        // Centres on the area that panels leave free. With 1920 by 1040 available at the origin
        // and a window of 800 by 600, the centres are (959, 519) and (399, 299), so the window
        // goes to (560, 220).
        move(shown->availableGeometry().center() - rect().center());
    }
}

MainWindow::~MainWindow() {
    // The form is only referenced and can outlive this window, so it must not go on reporting to
    // it.
    form_.setObserver(nullptr);
}

// Relies on the order of form_.controls(): a frame has to come before the controls inside it, and
// the tab control before those on its pages, because containerOf looks up parents already made.
void MainWindow::createWidgets() {
    const auto options = OptionPlaces(form_);
    for (form::Control* control : form_.controls()) {
        const form::ControlRow& row = control->row();
        QWidget* widget = nullptr;
        if (row.kind == ControlKind::kOption) {
            const OptionPlace& option = options.at(control);
            widget = new OptionRadio(*option.group, option.index, containerOf(row));
        } else {
            widget = createWidget(*control, containerOf(row));
        }
        if (widget != this) {
            widget->setObjectName(ControlObjectName(row));
            widget->setFont(ArialFont(row.fontPoints));
            if (row.look.redText) {
                MakeRed(*widget);
            }
        }
        if (row.kind == ControlKind::kFrame) {
            frames_.emplace(row.name, widget);
        }
        widgets_.emplace(control, widget);
        controls_.emplace(widget, control);
    }
    // The keyboard focus of a tab control sits on its tab bar, so the bar has to lead to the same
    // control.
    controls_.emplace(tabs_->tabBar(), &form_.SSTab1);
}

// Makes the widget and connects its user signals to the model. The parent owns the result, except
// for the window, which stands for itself. Texts and states are filled in later by mirrorAll.
QWidget* MainWindow::createWidget(form::Control& control, QWidget* parent) {
    switch (control.row().kind) {
        case ControlKind::kWindow:
            return this;
        case ControlKind::kTabControl: {
            auto& strip = static_cast<form::TabStrip&>(control);
            tabs_ = new QTabWidget(parent);
            for (std::size_t i = 0; i < pages_.size(); ++i) {
                pages_[i] = new QWidget;
                pages_[i]->setObjectName(QStringLiteral("SSTab1Page%1").arg(i));
                tabs_->addTab(pages_[i], FromUtf8(strip.tabCaptions()[i]));
            }
            // Connected after the pages are added, because the first page added becomes current
            // and would be reported to the model as a choice.
            connect(tabs_, &QTabWidget::currentChanged, this, [this, &strip](int tab) {
                strip.setCurrentTab(tab);
                // Reads the tab back from the model, so the widget returns to the model's tab if
                // that is not the one clicked.
                mirror(strip, *tabs_, Property::kValue);
            });
            tabs_->tabBar()->installEventFilter(this);
            return tabs_;
        }
        case ControlKind::kStatusBar:
            return new StatusBarWidget(parent);
        case ControlKind::kButton: {
            auto* button = new QPushButton(parent);
            auto& model = static_cast<form::CommandButton&>(control);
            connect(button, &QPushButton::clicked, this, [this, &model] { pressButton(model); });
            return button;
        }
        case ControlKind::kFrame:
            return new QGroupBox(parent);
        case ControlKind::kLabel:
            return new QLabel(parent);
        case ControlKind::kCheckBox: {
            auto* box = new QCheckBox(parent);
            auto& model = static_cast<form::CheckBox&>(control);
            connect(box, &QCheckBox::clicked, this, [this, box, &model](bool checked) {
                model.setChecked(checked);
                // Qt has already flipped the box; this puts it back if the model holds another
                // state.
                mirror(model, *box, Property::kValue);
            });
            return box;
        }
        case ControlKind::kDropDownList: {
            auto* list = new QComboBox(parent);
            auto& model = static_cast<form::DropDownList&>(control);
            // The activated signal comes from the user's choice alone, also when the entry chosen
            // is the current one.
            connect(list, &QComboBox::activated, this, [this, list, &model](int position) {
                model.setPosition(position);
                mirror(model, *list, Property::kValue);
            });
            return list;
        }
        case ControlKind::kTextBox: {
            auto& model = static_cast<form::TextBox&>(control);
            const form::Look& look = control.row().look;
            if (look.multiLine) {
                auto* edit = new QPlainTextEdit(parent);
                edit->setReadOnly(look.readOnly);
                edit->setVerticalScrollBarPolicy(look.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
                if (look.readOnly) {
                    MakeGrey(*edit);
                }
                // This signal follows changes made by the program too; the blocker in mirror keeps
                // those from returning to the model as typing.
                connect(edit, &QPlainTextEdit::textChanged, this,
                        [edit, &model] { model.setText(edit->toPlainText().toStdString()); });
                connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [edit, &model] {
                    const QTextCursor cursor = edit->textCursor();
                    model.setSelection(
                        static_cast<std::size_t>(cursor.selectionStart()),
                        static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart()));
                });
                return edit;
            }
            auto* edit = new QLineEdit(parent);
            // Unlike textChanged, textEdited is silent when the program calls setText.
            connect(edit, &QLineEdit::textEdited, this,
                    [&model](const QString& text) { model.setText(text.toStdString()); });
            connect(edit, &QLineEdit::cursorPositionChanged, this, [edit, &model] {
                const bool selected = edit->hasSelectedText();
                // Without a selection selectionStart gives -1, which would become a huge
                // std::size_t, so the cursor position is used with length 0.
                model.setSelection(
                    static_cast<std::size_t>(selected ? edit->selectionStart()
                                                      : edit->cursorPosition()),
                    static_cast<std::size_t>(selected ? edit->selectionLength() : 0));
            });
            return edit;
        }
        case ControlKind::kKeyBox:
            return new KeyBoxEdit(static_cast<form::KeyBox&>(control), setup_.pump(), parent);
        // Options need their group and index, so createWidgets builds them itself and never asks
        // for one here.
        case ControlKind::kOption:
            break;
    }
    return nullptr;
}

// The frame takes precedence over the page, so a framed control on a page becomes a child of the
// frame. Any page other than kWindowLevel must be a valid index into pages_.
QWidget* MainWindow::containerOf(const form::ControlRow& row) const {
    if (!row.frame.empty()) {
        return frames_.at(row.frame);
    }
    if (row.page == form::kWindowLevel) {
        return const_cast<MainWindow*>(this);
    }
    return pages_[static_cast<std::size_t>(row.page)];
}

// Uses the row's size only when both sides are given; otherwise the height is the natural one, and
// so is a missing width. A row of width 120 and height 0 with a hint of 60 by 17 becomes 120 by
// 17.
void MainWindow::place(QWidget& widget, const form::ControlRow& row) {
    const form::Place& at = row.place;
    if (at.width > 0 && at.height > 0) {
        widget.setGeometry(at.left, at.top, at.width, at.height);
        return;
    }
    // Style and font must be applied before the hint is taken, or it would measure the wrong text.
    widget.ensurePolished();
    const QSize natural = widget.sizeHint();
    widget.setGeometry(at.left, at.top, at.width > 0 ? at.width : natural.width(),
                       natural.height());
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shiftPagesUnderTabStrip();
}

void MainWindow::shiftPagesUnderTabStrip() {
    if (pagesShifted_) {
        return;
    }
    // The shift is relative, so a second show would move everything again.
    pagesShifted_ = true;
    for (QWidget* page : pages_) {
        const QPoint offset = page->mapTo(tabs_, QPoint(0, 0));
        // With a page at (2, 25) in the tab control, a child at (10, 40) moves to (8, 15) and so
        // appears at (10, 40) of the tab control. Direct children are enough, since the contents
        // of a frame move with it.
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->move(child->pos() - offset);
        }
    }
}

void MainWindow::closeOnSignal() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isModal() && window->isVisible()) {
            window->close();
        }
    }
    close();
}

// The request may end the setup window at once or be held, so ended() is asked again afterwards. A
// held request leaves this window open until the onEnded callback calls close() and comes back
// here.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!setup_.ended()) {
        setup_.requestClose();
    }
    if (setup_.ended()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs_->tabBar() && event->type() == QEvent::MouseButtonRelease) {
        // Only observed: the event is passed on, and the tab bar still handles the release itself.
        form_.SSTab1.mouseButtonReleased();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::pressButton(form::CommandButton& button) {
    if (&button == &form_.ReadEEPROMCmdBtn || &button == &form_.WriteEEPROMCmdBtn) {
        // Lives until click() has returned, and restores the pointer even if the click throws.
        const BusyCursor busy;
        button.click();
        return;
    }
    button.click();
}

void MainWindow::controlChanged(const form::Control& control, form::Property property) {
    if (const auto found = widgets_.find(&control); found != widgets_.end()) {
        mirror(control, *found->second, property);
    }
}

// Items go before the value, because a position needs its entries, and text before the selection,
// because new text moves the cursor. Focus is left out and follows later changes only.
void MainWindow::mirrorAll(const form::Control& control) {
    for (const Property property :
         {Property::kItems, Property::kValue, Property::kText, Property::kSelection,
          Property::kCaption, Property::kToolTip, Property::kEnabled, Property::kTabStop}) {
        controlChanged(control, property);
    }
}

// Sets one property of the widget from the model; a property that does not apply to the control's
// kind is ignored. Signals stay blocked throughout, so the change is not taken for a user action
// and sent back.
void MainWindow::mirror(const form::Control& control, QWidget& widget, form::Property property) {
    const QSignalBlocker blocker(&widget);
    const ControlKind kind = control.row().kind;
    switch (property) {
        case Property::kCaption:
            if (kind == ControlKind::kWindow) {
                setWindowTitle(FromUtf8(control.caption()) + captionSuffix_);
            } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
                button->setText(FromUtf8(control.caption()));
            } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
                frame->setTitle(FromUtf8(control.caption()));
            } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
                label->setText(Shown(control.caption()));
                // place() measured the label only once, so a label without a width is refitted
                // whenever its caption changes.
                if (control.row().place.width == 0) {
                    label->adjustSize();
                }
            }
            return;
        case Property::kToolTip:
            widget.setToolTip(FromUtf8(control.toolTip()));
            return;
        case Property::kEnabled:
            // Disabling the window would disable every widget in it.
            if (&widget != this) {
                widget.setEnabled(control.enabled());
            }
            return;
        case Property::kTabStop: {
            if (&widget == this || !form::TakesFocus(kind)) {
                return;
            }
            // A control that is no tab stop can still be focused by clicking it.
            const Qt::FocusPolicy policy = control.tabStop() ? Qt::StrongFocus : Qt::ClickFocus;
            widget.setFocusPolicy(policy);
            if (kind == ControlKind::kTabControl) {
                tabs_->tabBar()->setFocusPolicy(policy);
            }
            return;
        }
        // Only gaining the focus is acted on, as the old widget loses it by itself. The comparison
        // ends the round trip when the change began with the widget, through focusChanged.
        case Property::kFocus:
            if (control.hasFocus() && &widget != this) {
                QWidget* target = kind == ControlKind::kTabControl ? tabs_->tabBar() : &widget;
                if (QApplication::focusWidget() != target) {
                    target->setFocus(Qt::OtherFocusReason);
                }
            }
            return;
        case Property::kValue:
            switch (kind) {
                case ControlKind::kCheckBox:
                    static_cast<QCheckBox&>(widget).setChecked(
                        static_cast<const form::CheckBox&>(control).checked());
                    return;
                case ControlKind::kOption:
                    static_cast<QRadioButton&>(widget).setChecked(
                        static_cast<const form::OptionButton&>(control).selected());
                    return;
                case ControlKind::kDropDownList:
                    static_cast<QComboBox&>(widget).setCurrentIndex(
                        static_cast<const form::DropDownList&>(control).position());
                    return;
                case ControlKind::kTabControl:
                    tabs_->setCurrentIndex(
                        static_cast<const form::TabStrip&>(control).currentTab());
                    return;
                default:
                    return;
            }
        case Property::kItems:
            if (kind == ControlKind::kDropDownList) {
                auto& list = static_cast<QComboBox&>(widget);
                list.clear();
                for (const std::string& item :
                     static_cast<const form::DropDownList&>(control).items()) {
                    list.addItem(QString::fromStdString(item));
                }
                // Clearing the list drops the current entry and the first one added becomes
                // current, so the model's position is set again last.
                list.setCurrentIndex(static_cast<const form::DropDownList&>(control).position());
            }
            return;
        case Property::kText: {
            if (kind == ControlKind::kStatusBar) {
                static_cast<StatusBarWidget&>(widget).showPanels(
                    static_cast<const form::StatusPanelBar&>(control));
                return;
            }
            if (kind != ControlKind::kTextBox && kind != ControlKind::kKeyBox) {
                return;
            }
            const QString text = Shown(static_cast<const form::TextControl&>(control).text());
            if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) {
                // Setting a text moves the cursor, so an equal text is left alone; otherwise
                // typing in the middle could throw the cursor out of place.
                if (edit->toPlainText() != text) {
                    edit->setPlainText(text);
                }
            } else if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
                if (line->text() != text) {
                    line->setText(text);
                }
            }
            return;
        }
        case Property::kSelection: {
            if (kind != ControlKind::kTextBox) {
                return;
            }
            const auto& box = static_cast<const form::TextBox&>(control);
            const auto start = static_cast<int>(box.selectionStart());
            const auto end = static_cast<int>(box.selectionStart() + box.selectionLength());
            if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) {
                QTextCursor cursor = edit->textCursor();
                // The character count includes the closing paragraph mark, so the last valid
                // position is one less: "abc" counts 4, and a start of 10 becomes 3. The first
                // call sets the anchor, the second stretches the selection to its end.
                cursor.setPosition(
                    std::min(start, static_cast<int>(edit->document()->characterCount() - 1)));
                cursor.setPosition(
                    std::min(end, static_cast<int>(edit->document()->characterCount() - 1)),
                    QTextCursor::KeepAnchor);
                edit->setTextCursor(cursor);
            } else if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
                line->setSelection(start, end - start);
            }
            return;
        }
    }
}

}  // namespace talverk::app
