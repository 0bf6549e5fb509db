/*
 * Carries a setup program from its command line to its exit code. An option of its own is answered
 * first; then the instance lock decides whether this start goes on, and standard error tells of
 * anything unusual. Only then are the Qt application, the port driver, the setup logic and the
 * window built, each on those before it, and the event loop entered. What differs between programs
 * comes in through SetupProgram.
 */
#include "app/setup_program.hpp"

#include <QApplication>
#include <QIcon>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/bindings/main_window.hpp"
#include "app/instance/close_signals.hpp"
#include "app/instance/front_requests.hpp"
#include "app/instance/single_instance.hpp"
#include "app/instance/x_display_hold.hpp"
#include "app/press_on_start.hpp"
#include "app/qt/qt_event_pump.hpp"
#include "app/qt/qt_file_chooser.hpp"
#include "app/qt/qt_message_box.hpp"
#include "editor/setup_window.hpp"
#include "version/program_version.hpp"

namespace talverk::app {
namespace {

constexpr int kExitOtherWindowRaised = 0;
constexpr int kExitHeldElsewhere = 1;

// `error` is an errno value, which the generic category turns into its POSIX message.
std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// One line on standard error for every start but a plain first one.
void TellHowItStarts(const SingleInstance& instance, const SetupProgram& program) {
    const std::string lock = program.lockPath.string();
    switch (instance.start()) {
        case SingleInstance::Start::kFirst:
            // A first start is silent as long as its listener works. If it does not, the window
            // still runs, but later starts have no way to reach it.
            if (const sys::UserSocketListener& requests = instance.frontRequests();
                !requests.listening()) {
                std::cerr << program.name << ": cannot listen at " << requests.path().string()
                          << ": " << ErrorText(requests.error())
                          << "; a second start cannot bring this window to the front\n";
            }
            return;
        case SingleInstance::Start::kWithoutLock:
            std::cerr << program.name << ": cannot take the lock " << lock << ": "
                      << instance.lock().reason() << "; the window runs without it\n";
            return;
        case SingleInstance::Start::kOtherWindowRaised:
            std::cerr << program.name << ": already running; its window comes to the front\n";
            return;
        case SingleInstance::Start::kHeldElsewhere:
            std::cerr << program.name << ": " << program.heldElsewhere << " (it holds " << lock
                      << ")\n";
            return;
    }
}

// The window's only options of its own; they are answered before anything else starts.
std::optional<std::string> OwnOptionAnswer(int argc, char** argv, const SetupProgram& program) {
    // Looks through the whole line, so an option is also found behind Qt's own. The first one
    // found decides and the rest is ignored.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--version") {
            return version::VersionLine(program.name) + '\n';
        }
        if (option == "--help") {
            return "Usage: " + program.name + " [--version | --help] [Qt options]\n" +
                   program.summary + "\n";
        }
    }
    return std::nullopt;
}

}  // namespace

int RunSetupProgram(int& argc, char** argv, const SetupProgram& program) {
    if (const std::optional<std::string> answer = OwnOptionAnswer(argc, argv, program)) {
        std::cout << *answer << std::flush;
        // The flush above forces the text out before the stream is tested, so a failed write, to a
        // full disk for instance, ends the program with 1.
        return std::cout ? 0 : 1;
    }
    // Lives until this function returns, so the lock and the listener outlast the window and
    // everything else built below.
    const SingleInstance instance(program.lockPath);
    TellHowItStarts(instance, program);
    switch (instance.start()) {
        case SingleInstance::Start::kOtherWindowRaised:
            return kExitOtherWindowRaised;
        case SingleInstance::Start::kHeldElsewhere:
            return kExitHeldElsewhere;
        // Failing to take the lock does not stop the program; only a lock held by someone else
        // does.
        case SingleInstance::Start::kFirst:
        case SingleInstance::Start::kWithoutLock:
            break;
    }
    XDisplayHold display;
    QApplication application(argc, argv);
    display.release();
    SetDesktopIdentity(program);
    // The order of these locals matters, since they are destroyed in reverse: the window goes
    // before the setup logic it shows, that before the driver, pump and dialogs it was given, and
    // all of them before the QApplication. A new object belongs below everything it uses.
    const std::unique_ptr<link::PortDriver> driver = program.makeDriver();
    QtEventPump pump;
    QtFileChooser files;
    QtMessageBox messages;
    editor::SetupWindow setup(*driver, pump, files, messages);
    MainWindow window(setup, program.captionSuffix);
    const FrontRequests frontRequests(instance.frontRequests(), window);
    // A signal asks as the close box does, so a transfer hands the keyboard back first.
    const CloseSignals closeSignals([&window] { window.closeOnSignal(); });
    setup.StartUp();
    window.show();
    PressOnStart(window);
    return QApplication::exec();
}

void SetDesktopIdentity(const SetupProgram& program) {
    QGuiApplication::setDesktopFileName(program.desktopFileName);
    // A desktop shows the menu entry's icon from its theme; the window's own is built in.
    QIcon icon;
    // With every size in the one icon, Qt picks the best match for each place it draws it, instead
    // of scaling a single image.
    for (const int size : kProgramIconSizes) {
        icon.addFile(ProgramIconFile(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

// The ":/" prefix leads into the resources built into the program: size 32 gives
// ":/icons/org.talverk.setup-32.png".
QString ProgramIconFile(int size) {
    return QStringLiteral(":/icons/org.talverk.setup-%1.png").arg(size);
}

}  // namespace talverk::app
