#include "app/setup_program.hpp"

#include <QApplication>

#include "app/close_signals.hpp"
#include "app/main_window.hpp"
#include "app/qt_event_pump.hpp"
#include "app/qt_file_chooser.hpp"
#include "app/qt_message_box.hpp"
#include "editor/setup_window.hpp"
#include "editor/single_instance.hpp"

namespace talverk::app {

int RunSetupProgram(int& argc, char** argv, const SetupProgram& program) {
    const editor::SingleInstance instance(program.lockPath);
    if (instance.anotherRuns()) {
        return 0;
    }
    QApplication application(argc, argv);
    const std::unique_ptr<link::PortDriver> driver = program.makeDriver();
    QtEventPump pump;
    QtFileChooser files;
    QtMessageBox messages;
    editor::SetupWindow setup(*driver, pump, files, messages);
    MainWindow window(setup, program.captionSuffix);
    // A signal asks as the close box does, so a transfer hands the keyboard back first.
    const CloseSignals closeSignals([&window] { window.closeOnSignal(); });
    setup.StartUp();
    window.show();
    return QApplication::exec();
}

}  // namespace talverk::app
