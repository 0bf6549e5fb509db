// talverk-setup-sim for bench/startup: the same program under a lock of its own, so that a
// running talverk-setup-sim does not turn it away, reporting its first paint. With --transfers it
// then runs a Read and a Write through the window's buttons and prints each one's wall and
// processor time as "transfer <button> <wall us> <processor us> <status text>".

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "app/simulated_setup_program.hpp"
#include "first_paint_probe.hpp"
#include "processor_time.hpp"

namespace {

// The click returns once the transfer has ended: its waits run the event loop inside it.
void RunTransfers(QWidget& window) {
    const auto* status = window.findChild<QLabel*>(QStringLiteral("StatusBarPanel8"));
    for (const char* name : {"ReadEEPROMCmdBtn", "WriteEEPROMCmdBtn"}) {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
        if (button == nullptr || status == nullptr) {
            qFatal("no widget %s", name);
        }
        const std::chrono::microseconds processorBefore = talverk::bench::ProcessorTime();
        const auto start = std::chrono::steady_clock::now();
        button->click();
        const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        const std::chrono::microseconds processor =
            talverk::bench::ProcessorTime() - processorBefore;
        std::printf("transfer %s %lld %lld %s\n", name, static_cast<long long>(wall.count()),
                    static_cast<long long>(processor.count()), qPrintable(status->text()));
    }
}

void ProbeWindow() {
    const bool transfers = QCoreApplication::arguments().contains(QStringLiteral("--transfers"));
    talverk::bench::ReportFirstPaint(transfers ? RunTransfers : std::function<void(QWidget&)>());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ProbeWindow)

int main(int argc, char** argv) {
    const QTemporaryDir folder;
    talverk::app::SetupProgram program = talverk::app::SimulatedSetupProgram();
    program.lockPath = folder.filePath(QStringLiteral("lock")).toStdString();
    return talverk::app::RunSetupProgram(argc, argv, program);
}
