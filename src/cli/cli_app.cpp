#include "cli/cli_app.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/apply_command.hpp"
#include "cli/checked_output.hpp"
#include "cli/file_commands.hpp"
#include "cli/program_command.hpp"
#include "cli/text_commands.hpp"
#include "sys/program_arguments.hpp"
#include "sys/quoted_text.hpp"
#include "version/program_version.hpp"

namespace talverk::cli {

namespace {

// Arguments are UTF-8 (sys::ProgramArguments), so a path is made from UTF-8, never through the
// narrow conversion, which on Windows knows only the letters of the ANSI code page.
CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::filesystem::path& path,
                           const std::string& description) {
    return command.add_option_function<std::string>(
        name, [&path](const std::string& text) { path = sys::PathFromArgument(text); },
        description);
}

// As a path argument, standard input or output.
constexpr std::string_view kStandardStream = "-";

// A path the command writes a file to, which standard output cannot stand in for: "-" is refused
// there, never taken for a file of that name.
CLI::Validator NoStandardOutput() {
    return CLI::Validator(
        [](const std::string& given) {
            return given == kStandardStream
                       ? std::string(
                             "\"-\" would be standard output, which cannot take this "
                             "file; for a file named -, give ./-")
                       : std::string();
        },
        "");
}

CLI::Option* AddOutputPathOption(CLI::App& command, const std::string& name,
                                 std::filesystem::path& path, const std::string& description) {
    return AddPathOption(command, name, path, description)->check(NoStandardOutput());
}

void AddReaderOptions(CLI::App& command, TransferOptions& options) {
    command.add_flag("--simulated-reader", options.simulatedReader,
                     "Talk to a simulated reader instead of the one on this PC's keyboard "
                     "controller");
    AddOutputPathOption(command, "--simulated-eeprom", options.simulatedEeprom,
                        "Keep the simulated reader's EEPROM in PATH: loaded when PATH exists (else "
                        "the factory settings), stored back by a command that writes the reader; "
                        "implies --simulated-reader")
        ->option_text("PATH");
}

// A command that reaches a reader, with the settings file it takes.
CLI::App* AddReaderCommand(CLI::App& app, const std::string& name, const std::string& description,
                           TransferOptions& options, const std::string& fileDescription) {
    CLI::App* command = app.add_subcommand(name, description);
    AddPathOption(*command, "FILE", options.file, fileDescription)->required();
    AddReaderOptions(*command, options);
    return command;
}

// --backup PATH and --overwrite-backup; the --backup option, for the options that need it.
CLI::Option* AddBackupOptions(CLI::App& command, WriteBackup& backup,
                              const std::string& description) {
    CLI::Option* path =
        AddOutputPathOption(command, "--backup", backup.path, description)->option_text("PATH");
    command
        .add_flag("--overwrite-backup", backup.overwrite,
                  "With --backup, replace a file that is at PATH already")
        ->needs(path);
    return path;
}

// An option's help shows the argument it takes and nothing else: a positional is named in the
// usage line, CLI11's type names ("TEXT") and "REQUIRED" read as words to type, and what an option
// needs its description says.
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        const std::string& argument = option->get_option_text();
        return argument.empty() ? std::string() : " " + argument;
    }
};

// Usage errors name the program, as its other errors do; a word that is no command, or an option
// that no command has, is named rather than reported as a missing argument. A file whose name
// begins with "-" is taken for an option, so the hint says how to give one.
std::string UsageError(const CLI::App* app, const CLI::Error& error) {
    std::string reason = error.what();
    if (error.get_name() == "RequiredError") {
        const std::vector<CLI::App*> commands = app->get_subcommands();
        const std::vector<std::string> given =
            commands.empty() ? app->remaining() : commands.front()->remaining();
        if (!given.empty() && given.front().starts_with('-')) {
            reason = "unknown option " + sys::QuotedText(given.front());
            if (!commands.empty()) {
                reason += "; to give a file whose name begins with -, put -- before it";
            }
        } else if (commands.empty()) {
            reason = given.empty() ? "a command is required"
                                   : "unknown command " + sys::QuotedText(given.front());
        }
    }
    return "talverk-cli: " + reason + "\nRun with --help for more information.\n";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& standardOutput, std::ostream& err,
           const TransferPlatform& platform) {
    CheckedOutput output(standardOutput);
    std::ostream& out = output.stream();
    CLI::App app{
        "Companion of talverk-setup for Talverk card readers and their settings files (*.BIN)",
        "talverk-cli"};
    app.require_subcommand(1);
    // CLI11 on Windows would take "/x" for the option x; a path such as /data/a.bin is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", version::VersionLine("talverk-cli"));
    app.failure_message(UsageError);
    app.formatter(std::make_shared<HelpFormatter>());

    std::filesystem::path file;
    std::filesystem::path other;
    bool json = false;
    int result = kExitOk;
    Done done;

    auto* factory = app.add_subcommand("default", "Write the factory settings to FILE");
    AddOutputPathOption(*factory, "FILE", file, "Settings file to write")->required();
    factory->callback([&] { result = WriteFactoryFile(file, out, err); });

    auto* verify = app.add_subcommand("verify", "Check that FILE is a sound settings file");
    AddPathOption(*verify, "FILE", file, "Settings file to check")->required();
    verify->callback([&] { result = VerifyFile(file, out, err); });

    auto* show = app.add_subcommand("show", "Print every setting of FILE in words");
    AddPathOption(*show, "FILE", file, "Settings file to show")->required();
    show->callback([&] { result = ShowFile(file, json, out, err); });

    auto* diff = app.add_subcommand("diff", "Print the settings that differ between A and B");
    AddPathOption(*diff, "A", file, "First settings file")->required();
    AddPathOption(*diff, "B", other, "Second settings file")->required();
    diff->callback([&] { result = DiffFiles(file, other, json, out, err); });

    // Machine-readable output of show and diff.
    show->add_flag("--json", json, "Print the settings as JSON (see the manual page)");
    diff->add_flag("--json", json, "Print the changes as JSON (see the manual page)");

    // Standard input or output where empty.
    std::optional<std::filesystem::path> text;
    const auto textPath = [&text](const std::string& given) {
        if (given != kStandardStream) {
            text = sys::PathFromArgument(given);
        }
    };
    auto* exportText = app.add_subcommand(
        "export",
        "Write every setting of FILE as text, as show prints it, to TEXT or standard output");
    AddPathOption(*exportText, "FILE", file, "Settings file to export")->required();
    exportText->add_option_function<std::string>(
        "TEXT", textPath, "Text file to write, whole (default or -: standard output)");
    exportText->callback([&] { result = ExportFile(file, text, out, err); });

    auto* importText = app.add_subcommand(
        "import", "Turn TEXT, as export writes it, back into the settings file FILE");
    importText
        ->add_option_function<std::string>("TEXT", textPath,
                                           "Settings text to read (-: standard input)")
        ->required();
    AddOutputPathOption(*importText, "FILE", file, "Settings file to write")->required();
    importText->callback([&] {
        // Tests stand in for standard input through the terminal's stream, as for program.
        std::istream& input = platform.terminal.input ? *platform.terminal.input : std::cin;
        result = ImportFile(text, input, file, out, err);
    });

    TransferOptions transfer;
    auto* read = AddReaderCommand(
        app, "read",
        "Read the reader's settings into FILE, written only when the read and its checksum "
        "hold",
        transfer, "Settings file to write");
    read->get_option("FILE")->check(NoStandardOutput());
    read->callback([&] { result = ReadReader(transfer, platform, out, err, done); });

    auto* write = AddReaderCommand(
        app, "write", "Write FILE into the reader, read it back and compare (\"Verified\")",
        transfer, "Settings file to send");
    WriteBackup backup;
    write
        ->add_flag("--force", backup.force,
                   "With --backup, write even when no backup could be taken")
        ->needs(AddBackupOptions(*write, backup,
                                 "First read the reader's settings into PATH, in the same session; "
                                 "the reader is written only when they could be kept"));
    write->callback([&] { result = WriteReader(transfer, backup, platform, out, err, done); });

    ApplyOptions applying;
    auto* apply = AddReaderCommand(
        app, "apply",
        "Make the reader hold FILE: write it, read it back and compare, only when the reader's "
        "settings differ",
        transfer, "Settings file the reader is to hold");
    AddBackupOptions(*apply, applying.backup,
                     "Keep the reader's settings in PATH before it is written; nothing is kept "
                     "when it holds FILE already");
    apply->add_flag("--check", applying.check,
                    "Print what would change, and write nothing (\"would change\")");
    apply->add_flag("--json", applying.json, "Print the outcome as JSON (see the manual page)");
    apply->callback([&] { result = ApplySettings(transfer, applying, platform, out, err, done); });

    auto* compare = AddReaderCommand(
        app, "compare", "Print the settings that differ between FILE and the reader's settings",
        transfer, "Settings file to compare with");
    compare->add_flag("--json", json, "Print the changes as JSON (see the manual page)");
    compare->callback([&] { result = CompareReader(transfer, json, platform, out, err); });

    ProgramOptions programming;
    auto* program = AddReaderCommand(
        app, "program",
        "Program reader after reader with FILE: wait for each, write, read back and compare",
        transfer, "Settings file to send");
    AddOutputPathOption(*program, "--log", programming.log, "Add a CSV row for every reader to LOG")
        ->option_text("LOG");
    AddOutputPathOption(*program, "--backup-dir", programming.backupDir,
                        "First keep each reader's settings in a file of its own in DIR")
        ->option_text("DIR");
    program
        ->add_option("--count", programming.count,
                     "Stop after N readers; needed when standard input is not a terminal")
        ->option_text("N")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text.find_first_not_of("0123456789") == std::string::npos &&
                               text.find_first_not_of('0') != std::string::npos
                           ? std::string()
                           : "N must be a whole number of at least 1";
            },
            "N"));
    program->callback([&] { result = ProgramReaders(transfer, programming, platform, out, err); });

    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        result = app.exit(error, out, err) == 0 ? kExitOk : kExitUsage;
    }
    return output.finish(result, err, done);
}

}  // namespace talverk::cli
