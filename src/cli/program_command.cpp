/*
 * Prepares a run that programs many readers, then hands it to RunProgramLoop inside one reader
 * session. The checks go from cheap to costly: terminal or count, paths, settings file, log, and
 * only then the reader. What these steps create is recorded in `made`, whose destructor removes it
 * unless the session body has called keep().
 */
#include "cli/program_command.hpp"

#include <unistd.h>

#include <filesystem>
#include <istream>
#include <optional>
#include <system_error>

#include "cli/cli_app.hpp"
#include "cli/csv_log.hpp"
#include "cli/file_commands.hpp"
#include "cli/made_outputs.hpp"
#include "cli/output_paths.hpp"
#include "cli/phase_progress.hpp"
#include "cli/program_loop.hpp"
#include "cli/reader_prompt.hpp"
#include "cli/reader_session.hpp"
#include "sys/interruptible_input.hpp"
#include "sys/terminal.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;

// A steady clock, so that a change of the system time during a run does not distort the phase
// times.
std::chrono::milliseconds SteadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

int ProgramReaders(const TransferOptions& options, const ProgramOptions& program,
                   const TransferPlatform& platform, std::ostream& out, std::ostream& err) {
    const ProgramTerminal& terminal = platform.terminal;
    // A value set in `terminal` wins over what the system says about the descriptor.
    const bool interactive = terminal.inputIsTerminal.value_or(sys::IsTerminal(terminal.inputFd));
    if (!interactive && !program.count) {
        err << "talverk-cli: program: standard input is not a terminal, so nobody can say when "
               "the next reader is connected; give --count N\n";
        return kExitUsage;
    }
    // Declared before the log, so that the log is closed before it is taken back.
    MadeOutputs made;
    // prepare() may already create the backup folder, so it gets `made`: each return from here
    // until keep() takes a new folder back. The log is not tried here but opened further down.
    if (const auto refused = ReaderPaths(options, ReaderUse::kWrites)
                                 .input("FILE", options.file)
                                 .output("--log", program.log, OutputUse::kAppended)
                                 .output("--backup-dir", program.backupDir, OutputUse::kFolder)
                                 .prepare(err, &made)) {
        return *refused;
    }
    const SoundFile file = LoadSoundFile(options.file, kExitFailed, err);
    if (!file.image) {
        return file.exitCode;
    }
    std::optional<CsvLog> log;
    if (!program.log.empty()) {
        std::error_code error;
        // Asked before Open(), which may create the file; afterwards an old log could not be told
        // from a new one and might be removed. symlink_status does not follow links, so a link
        // that leads nowhere counts as existing.
        const bool isNew = !fs::exists(fs::symlink_status(program.log, error));
        std::string why;
        log = CsvLog::Open(program.log, ProgramLogHeader(), why);
        // Also when its header could not be written.
        if (isNew) {
            made.add(program.log);
        }
        if (!log) {
            err << "talverk-cli: cannot write the log " << program.log << ": " << why << '\n';
            return kExitFailed;
        }
    }
    const ProgramJob job{.settingsFile = options.file,
                         .settings = *file.image,
                         .backupDir = program.backupDir,
                         .count = program.count};
    // The progress line and the loop's phase times share this clock, so the seconds shown and
    // those logged agree.
    const Clock clock = terminal.clock ? terminal.clock : Clock(SteadyNow);
    return WithReader(options, platform, err, [&](Session& session) {
        // If WithReader returns without running this body, keep() is not reached and the new
        // folder and log are removed.
        made.keep();
        // The progress line stands for the panels.
        session.panels.silence();
        // Declared before the istream that points to it, so it is destroyed after it.
        sys::InterruptibleInput standardInput(terminal.inputFd,
                                              [&] { return session.signals.caught() != 0; });
        std::istream stdinStream(&standardInput);
        // Left as found when the run ends, however it ends.
        std::optional<sys::QuietTerminal> typing;
        // Only when the prompt reads the real terminal; with an input stream given there is no
        // typing to quiet.
        if (interactive && terminal.input == nullptr) {
            typing.emplace(terminal.inputFd);
        }
        ReaderPrompt prompt(terminal.input ? *terminal.input : stdinStream, err, interactive,
                            typing ? &*typing : nullptr);
        PhaseProgress progress(err, terminal.errIsTerminal.value_or(sys::IsTerminal(STDERR_FILENO)),
                               session.pump, clock);
        // The session can blank the progress line through this; the ticker goes on, so the line
        // returns at the next tick.
        session.clearLine = [&progress] { progress.clear(); };
        std::function<void(int)> nextReader;
        // Stays empty unless both the hook and a simulated reader are there; the loop tests it
        // before each call.
        if (terminal.nextSimulatedReader && session.simulatedReader != nullptr) {
            nextReader = [&](int sequence) {
                terminal.nextSimulatedReader(sequence, *session.simulatedReader);
            };
        }
        // `parts` holds references and pointers to the locals above, which live until
        // RunProgramLoop returns. A null log means no --log was given.
        ProgramLoopParts parts{.session = session,
                               .prompt = prompt,
                               .progress = progress,
                               .log = log ? &*log : nullptr,
                               .clock = clock,
                               .nextReader = nextReader,
                               .out = out,
                               .err = err};
        return RunProgramLoop(job, parts);
    });
}

}  // namespace talverk::cli
