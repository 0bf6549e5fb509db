#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "app/bindings/main_window.hpp"
#include "app/qt/qt_file_chooser.hpp"
#include "app/qt/qt_message_box.hpp"
#include "emulator/simulated_controller.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "image/layout.hpp"
#include "image/settings_file.hpp"

namespace talverk::app::fakes {

inline emulator::SimulatedReader::Eeprom FactoryEeprom() {
    return emulator::EepromOf(image::FactoryImage());
}

// `settings` with a sound checksum, as a settings file.
inline void WriteSoundSettingsFile(image::ConfigImage settings, const QString& path) {
    image::ComputeChecksum(settings);
    if (image::WriteSettingsFile(path.toStdString(), settings)) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// Answers the next file dialog with `path`, or cancels it when `path` is empty.
inline void AnswerFileDialog(const QString& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->objectName(), QStringLiteral("CommonDialog1"));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Binary files(*.BIN)")});
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Cancels each file dialog that opens while it lives, such as one that opens some time after a
// key press, and counts them.
class FileDialogCanceller {
  public:
    FileDialogCanceller() {
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++cancelled_;
                dialog->reject();
            }
        });
        watch_.start(10);
    }

    int cancelled() const { return cancelled_; }

  private:
    QTimer watch_;
    int cancelled_ = 0;
};

// Answers the next file dialog as a user does: `name` typed into its file name box in `folder`,
// then Return. A message box the dialog raises instead of closing ("File not found") is closed,
// and the dialog with it; `refused` then tells of it.
inline void TypeIntoFileDialog(const QString& folder, const QString& name,
                               bool* refused = nullptr) {
    QTimer::singleShot(0, [folder, name, refused] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        dialog->setDirectory(folder);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(box != nullptr);
        // Where a user types; the dialog reads the box otherwise while it has the focus.
        box->setFocus();
        QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QTest::keyClicks(box, name);
        // Such a box would hold the key press below until it is closed.
        QTimer::singleShot(0, [refused] {
            if (auto* warning = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (refused != nullptr) {
                    *refused = true;
                }
                warning->accept();
            }
        });
        QTest::keyClick(box, Qt::Key_Return);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// Closes every message box shown while it lives, keeping its text.
class MessageBoxWatch {
  public:
    MessageBoxWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                const QCursor* pointer = QGuiApplication::overrideCursor();
                busyPointer =
                    busyPointer || (pointer != nullptr && pointer->shape() == Qt::WaitCursor);
                box->accept();
            }
        });
        timer_.start(10);
    }

    QStringList texts;
    // A box waited under the busy pointer.
    bool busyPointer = false;

  private:
    QTimer timer_;
};

// The window on the simulated reader after start-up, shown and active, its events and timers
// run by `Pump`.
template <class Pump>
struct WindowHarness {
    explicit WindowHarness(const emulator::SimulatedReader::Eeprom& eeprom = FactoryEeprom(),
                           emulator::SimulatedFaults faults = {})
        : controller(eeprom) {
        controller.setFaults(std::move(faults));
        setup.StartUp();
        window.show();
        window.activateWindow();
        // On X the server activates the window a little later; focus goes nowhere before that.
        if (!QTest::qWaitForWindowActive(&window)) {
            qWarning("the window did not become active");
        }
        // The pages not shown at start get their controls once the window has been painted.
        const auto* lastPage = window.findChild<QWidget*>(QStringLiteral("SSTab1Page2"));
        if (!QTest::qWaitFor([lastPage] { return !lastPage->children().isEmpty(); })) {
            qWarning("the pages not shown at start were never built");
        }
    }

    template <typename Widget>
    Widget& find(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no widget %s", name);
        }
        return *widget;
    }
    QString panel(int number) {
        return find<QLabel>(qPrintable(QStringLiteral("StatusBarPanel%1").arg(number))).text();
    }
    QByteArray sequence(image::Sequence which) {
        const auto& bytes = setup.editor().sequences().buffer(which).bytes;
        return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
    }

    emulator::SimulatedController controller;
    Pump pump;
    QtFileChooser files;
    QtMessageBox messages;
    editor::SetupWindow setup{controller, pump, files, messages};
    MainWindow window{setup};
};

}  // namespace talverk::app::fakes
