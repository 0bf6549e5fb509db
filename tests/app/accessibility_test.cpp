#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <map>

#include "app/bindings/key_box_edit.hpp"
#include "app/bindings/main_window.hpp"
#include "app/qt_virtual_pump.hpp"
#include "window_harness.hpp"

namespace talverk::app {
namespace {

using Harness = fakes::WindowHarness<fakes::QtVirtualPump>;

QAccessibleInterface& Face(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return *face;
}

// The name `widget` has for a screen reader.
QString HeardName(QWidget& widget) {
    return Face(&widget).text(QAccessible::Name);
}

// Assistive technology's `action` on the widget called `name`, which must offer it.
void DoAction(Harness& h, const char* name, const QString& action) {
    QAccessibleActionInterface* actions = Face(&h.find<QWidget>(name)).actionInterface();
    QVERIFY2(actions != nullptr && actions->actionNames().contains(action), name);
    actions->doAction(action);
}

// The widgets under `under` that can take the focus, by object name; the tab bar's scroll
// buttons, hidden while every tab fits, cannot.
std::map<QString, QWidget*> FocusableWidgets(QWidget& under) {
    std::map<QString, QWidget*> found;
    for (QWidget* widget : under.findChildren<QWidget*>()) {
        if (widget->focusPolicy() != Qt::NoFocus && !widget->isHidden() &&
            widget->focusProxy() == nullptr && widget->window() == under.window() &&
            qobject_cast<QTabBar*>(widget) == nullptr) {
            found.emplace(widget->objectName(), widget);
        }
    }
    return found;
}

// The widget beside a label that a user takes it to name: the nearest one to its right in the
// same container whose height overlaps the label's.
QWidget* ControlBeside(const QLabel& label) {
    QWidget* nearest = nullptr;
    const QRect at = label.geometry();
    for (QWidget* sibling :
         label.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling->focusPolicy() == Qt::NoFocus || other.left() < at.right() ||
            other.bottom() < at.top() || other.top() > at.bottom()) {
            continue;
        }
        if (nearest == nullptr || other.left() < nearest->geometry().left()) {
            nearest = sibling;
        }
    }
    return nearest;
}

// Alt and the letter underlined in `button`'s caption, pressed where the focus is, as long as that
// is no key box, which would take them as keys; the button must be enabled and clicked.
void PressByKeyboard(Harness& h, const char* button) {
    auto& pressed = h.find<QPushButton>(button);
    QVERIFY2(pressed.isEnabled(), button);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus != nullptr, button);
    QVERIFY2(dynamic_cast<KeyBoxEdit*>(focus) == nullptr, qPrintable(focus->objectName()));
    const QKeySequence keys = QKeySequence::mnemonic(pressed.text());
    QVERIFY2(keys.count() == 1, button);
    QSignalSpy clicked(&pressed, &QPushButton::clicked);
    QTest::keyClick(focus, keys[0].key(), keys[0].keyboardModifiers());
    QTRY_COMPARE(clicked.count(), 1);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    // Every tab and every widget that can take the focus says a name of its own on each page,
    // those outside the pages included.
    void everyFocusableWidgetHasANameOfItsOwn() {
        Harness h;
        auto& tabs = h.find<QTabWidget>("SSTab1");
        QAccessibleInterface& bar = Face(tabs.tabBar());
        QStringList tabNames;
        for (int i = 0; i < bar.childCount(); ++i) {
            if (bar.child(i)->role() == QAccessible::PageTab) {
                tabNames << bar.child(i)->text(QAccessible::Name);
            }
        }
        QCOMPARE(tabNames, (QStringList{"Set Interface & Magnetic String & Keyboard Configuration",
                                        "Set String Editing", "Manual Setting"}));
        std::map<QString, QWidget*> outside = FocusableWidgets(h.window);
        for (int page = 0; page < tabs.count(); ++page) {
            for (const auto& [name, widget] : FocusableWidgets(*tabs.widget(page))) {
                outside.erase(name);
            }
        }
        // The six buttons below the pages.
        QCOMPARE(outside.size(), std::size_t{6});

        for (int page = 0; page < tabs.count(); ++page) {
            std::map<QString, QString> heard;
            for (const QString& tab : tabNames) {
                heard.emplace(tab, QStringLiteral("a tab"));
            }
            std::map<QString, QWidget*> met = FocusableWidgets(*tabs.widget(page));
            met.insert(outside.begin(), outside.end());
            for (const auto& [objectName, widget] : met) {
                const QString name = HeardName(*widget);
                QVERIFY2(!name.isEmpty(), qPrintable(objectName));
                const auto [earlier, added] = heard.emplace(name, objectName);
                QVERIFY2(added, qPrintable(QStringLiteral("%1 and %2 on page %3 are both \"%4\"")
                                               .arg(objectName, earlier->second)
                                               .arg(page)
                                               .arg(name)));
            }
        }
        QCOMPARE(HeardName(h.find<QWidget>("PrefixText(1)")), QStringLiteral("TK2 Prefix"));
        QCOMPARE(HeardName(h.find<QWidget>("StartText(3)")), QStringLiteral("TK2 Block A Start"));
        QCOMPARE(HeardName(h.find<QWidget>("SendControlOption(2)")),
                 QStringLiteral("Send Control Disable"));
        QCOMPARE(HeardName(h.find<QWidget>("ResetDefaultCmd")), QStringLiteral("Default Setting"));
        QCOMPARE(HeardName(h.find<QWidget>("KBSpeedCombo")), QStringLiteral("Set Transmit Speed"));
    }

    // A keyboard-only user presses every enabled command button with Alt and its underlined
    // letter from wherever the focus is, be it no key box: before a transfer and after each, the
    // first one started by keyboard or with the mouse.
    void everyEnabledButtonIsPressedByKeyboardAlone_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("first transfer by keyboard") << false;
        QTest::newRow("first transfer with the mouse") << true;
    }

    void everyEnabledButtonIsPressedByKeyboardAlone() {
        QFETCH(bool, byMouse);
        Harness h;
        h.find<QWidget>("BuzzerCheck").setFocus();
        const fakes::FileDialogCanceller dialogs;
        const auto pressNonTransfers = [&h, &dialogs] {
            for (const char* name : {"OpenFileCmdBtn", "SaveFileCmdBtn"}) {
                const int opened = dialogs.cancelled();
                PressByKeyboard(h, name);
                QCOMPARE(dialogs.cancelled(), opened + 1);
                // What the desktop does when a dialog over the window closes.
                h.window.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&h.window));
            }
            PressByKeyboard(h, "ResetDefaultCmd");
        };
        pressNonTransfers();
        if (byMouse) {
            QTest::mouseClick(&h.find<QPushButton>("ReadEEPROMCmdBtn"), Qt::LeftButton);
        } else {
            PressByKeyboard(h, "ReadEEPROMCmdBtn");
        }
        QCOMPARE(h.panel(8), QStringLiteral("Read EEPROM OK"));
        pressNonTransfers();
        PressByKeyboard(h, "WriteEEPROMCmdBtn");
        QCOMPARE(h.panel(8), QStringLiteral("Write EEPROM OK"));
        pressNonTransfers();
        PressByKeyboard(h, "ReadEEPROMCmdBtn");
        QCOMPARE(h.panel(8), QStringLiteral("Read EEPROM OK"));

        // On page 2, reached with Ctrl+Tab.
        for (int page = 1; page <= 2; ++page) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        }
        QCOMPARE(h.find<QTabWidget>("SSTab1").currentIndex(), 2);
        QTest::keyClicks(&h.find<QWidget>("ManualSettingText"), QStringLiteral("AB"));
        PressByKeyboard(h, "ClearCmdBtn");
        QCOMPARE(h.setup.form().ManualSettingText.text(), std::string());
        PressByKeyboard(h, "CloseCmdBtn");
        QVERIFY(h.setup.ended());
    }

    // The window is a frame, the options radio buttons, and a list says its caption with its item
    // as its value. Toggle sets a check box and an option as a click does (a second one leaves the
    // option selected), Press presses a button, and a list takes the focus when asked to.
    void assistiveTechnologyActsAsAClick() {
        Harness h;
        form::MainForm& form = h.setup.form();
        QCOMPARE(Face(&h.window).role(), QAccessible::Window);
        QCOMPARE(Face(&h.find<QWidget>("SetKBConfigOption(1)")).role(), QAccessible::RadioButton);
        QAccessibleInterface& country = Face(&h.find<QWidget>("CountryCombo"));
        QCOMPARE(country.text(QAccessible::Name), QStringLiteral("Set Keyboard Country"));
        QCOMPARE(country.text(QAccessible::Value), QStringLiteral("US"));

        const bool buzzing = form.BuzzerCheck.checked();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        DoAction(h, "BuzzerCheck", toggle);
        QCOMPARE(form.BuzzerCheck.checked(), !buzzing);
        for (int times = 1; times <= 2; ++times) {
            DoAction(h, "SetKBConfigOption(1)", toggle);
            QCOMPARE(form.SetKBConfigOption.selected(), 1);
            QVERIFY(h.find<QAbstractButton>("SetKBConfigOption(1)").isChecked());
            QVERIFY(!h.find<QAbstractButton>("SetKBConfigOption(0)").isChecked());
        }
        DoAction(h, "CountryCombo", QAccessibleActionInterface::setFocusAction());
        QCOMPARE(QApplication::focusWidget(), &h.find<QWidget>("CountryCombo"));
        DoAction(h, "ResetDefaultCmd", QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(form.BuzzerCheck.checked(), buzzing);
        QCOMPARE(form.SetKBConfigOption.selected(), 0);
    }

    // A label names the control beside it for a screen reader, and is its buddy; the legend and
    // the status panels name nothing.
    void eachLabelIsTheBuddyOfTheControlBesideIt() {
        Harness h;
        int buddies = 0;
        for (QLabel* label : h.window.findChildren<QLabel*>()) {
            QWidget* beside = ControlBeside(*label);
            QCOMPARE(label->buddy(), beside);
            if (beside == nullptr) {
                continue;
            }
            ++buddies;
            bool related = false;
            for (const auto& [face, relation] : Face(beside).relations(QAccessible::Label)) {
                related = related || face->object() == label;
            }
            QVERIFY2(related, qPrintable(beside->objectName()));
        }
        // Eight on page 0, three and nine rows of two on page 1.
        QCOMPARE(buddies, 8 + 3 + 18);
    }

    // The bar is a status bar to a screen reader, its panels say their texts and follow the model,
    // and a value panel is described by the label panel before it.
    void statusPanelsSayTheirTexts() {
        Harness h;
        QCOMPARE(Face(&h.find<QWidget>("StatusBar")).role(), QAccessible::StatusBar);
        const auto said = [&h] {
            QStringList texts;
            for (int i = 1; i <= 8; ++i) {
                QLabel& panel =
                    h.find<QLabel>(qPrintable(QStringLiteral("StatusBarPanel%1").arg(i)));
                texts << Face(&panel).text(QAccessible::Name);
            }
            return texts;
        };
        QCOMPARE(said(), (QStringList{"Filename", "N/A", "Keyboard Status", "", "Mouse Status", "",
                                      "Status", ""}));
        const auto description = [&h](const char* panel) {
            return Face(&h.find<QLabel>(panel)).text(QAccessible::Description);
        };
        QCOMPARE(description("StatusBarPanel2"), QStringLiteral("Filename"));
        QCOMPARE(description("StatusBarPanel8"), QStringLiteral("Status"));
        QCOMPARE(description("StatusBarPanel7"), QString());

        form::StatusPanelBar& bar = h.setup.form().StatusBar;
        bar.ShowKeyboardStatus("Disabled");
        bar.ShowMouseStatus("Enabled");
        bar.ShowStatus("Input data error.");
        QCOMPARE(said(), (QStringList{"Filename", "N/A", "Keyboard Status", "Disabled",
                                      "Mouse Status", "Enabled", "Status", "Input data error."}));
        QTest::mouseClick(&h.find<QPushButton>("ResetDefaultCmd"), Qt::LeftButton);
        QCOMPARE(said().at(7), QString());
    }
};

}  // namespace talverk::app

QTEST_MAIN(talverk::app::AccessibilityTest)
#include "accessibility_test.moc"
