#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv_log.hpp"
#include "cli/phase_progress.hpp"
#include "cli/reader_prompt.hpp"
#include "cli/reader_session.hpp"
#include "image/config_image.hpp"

namespace talverk::cli {

// What every reader of a programming run gets.
struct ProgramJob {
    std::filesystem::path settingsFile;
    image::ConfigImage settings{};
    // Each reader's settings are kept here first; empty for no backups.
    std::filesystem::path backupDir;
    // Stops after this many readers; empty for as many as the prompt lets through.
    std::optional<int> count;
};

// The log's columns, in order.
const std::vector<std::string>& ProgramLogHeader();

// What the parts of a run talk to.
struct ProgramLoopParts {
    Session& session;
    ReaderPrompt& prompt;
    PhaseProgress& progress;
    // Null for no log.
    CsvLog* log;
    Clock clock;
    // Before each reader's transfers; may be empty.
    std::function<void(int sequence)> nextReader;
    std::ostream& out;
    std::ostream& err;
};

// Programs reader after reader with the job's settings: one result line and one log row each, then
// a summary. 0 when every reader verified and there was one at least; 128 + N when a signal
// ended the run; 1 otherwise.
int RunProgramLoop(const ProgramJob& job, ProgramLoopParts& parts);

}  // namespace talverk::cli
