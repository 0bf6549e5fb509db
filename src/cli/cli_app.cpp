#include "cli/cli_app.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/file_commands.hpp"
#include "cli/text_commands.hpp"
#include "version/program_version.hpp"

namespace talverk::cli {

namespace {

void AddReaderOptions(CLI::App& command, TransferOptions& options) {
    command.add_flag("--simulated-reader", options.simulatedReader,
                     "Talk to a simulated reader instead of the one on this PC's keyboard "
                     "controller");
    command
        .add_option("--simulated-eeprom", options.simulatedEeprom,
                    "Keep the simulated reader's EEPROM in PATH: loaded when PATH exists (else "
                    "the factory settings), stored back at exit; implies --simulated-reader")
        ->option_text("PATH");
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const TransferPlatform& platform) {
    CLI::App app{
        "Companion of talverk-setup for Talverk card readers and their settings files (*.BIN)",
        "talverk-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", version::VersionLine("talverk-cli"));

    std::string file;
    std::string other;
    bool json = false;
    int result = kExitOk;

    auto* factory = app.add_subcommand("default", "Write the factory settings to FILE");
    factory->add_option("FILE", file, "Settings file to write")->required();
    factory->callback([&] { result = WriteFactoryFile(file, out, err); });

    auto* verify = app.add_subcommand("verify", "Check that FILE is a sound settings file");
    verify->add_option("FILE", file, "Settings file to check")->required();
    verify->callback([&] { result = VerifyFile(file, out, err); });

    auto* show = app.add_subcommand("show", "Print every setting of FILE in words");
    show->add_option("FILE", file, "Settings file to show")->required();
    show->callback([&] { result = ShowFile(file, json, out, err); });

    auto* diff = app.add_subcommand("diff", "Print the settings that differ between A and B");
    diff->add_option("A", file, "First settings file")->required();
    diff->add_option("B", other, "Second settings file")->required();
    diff->callback([&] { result = DiffFiles(file, other, json, out, err); });

    // Machine-readable output of show and diff.
    show->add_flag("--json", json, "Print the settings as JSON (see the manual page)");
    diff->add_flag("--json", json, "Print the changes as JSON (see the manual page)");

    std::optional<std::string> text;
    auto* exportText = app.add_subcommand(
        "export",
        "Write every setting of FILE as text, as show prints it, to TEXT or standard output");
    exportText->add_option("FILE", file, "Settings file to export")->required();
    exportText->add_option("TEXT", text, "Text file to write, whole (default: standard output)");
    exportText->callback([&] {
        result = ExportFile(file, text ? std::optional<std::filesystem::path>(*text) : std::nullopt,
                            out, err);
    });

    auto* importText = app.add_subcommand(
        "import", "Turn TEXT, as export writes it, back into the settings file FILE");
    importText->add_option("TEXT", other, "Settings text to read")->required();
    importText->add_option("FILE", file, "Settings file to write")->required();
    importText->callback([&] { result = ImportFile(other, file, out, err); });

    TransferOptions transfer;
    auto* read = app.add_subcommand(
        "read",
        "Read the reader's settings into FILE, written only when the read and its checksum "
        "hold");
    read->add_option("FILE", transfer.file, "Settings file to write")->required();
    AddReaderOptions(*read, transfer);
    read->callback([&] { result = ReadReader(transfer, platform, out, err); });

    auto* write = app.add_subcommand(
        "write", "Write FILE into the reader, read it back and compare (\"Verified\")");
    write->add_option("FILE", transfer.file, "Settings file to send")->required();
    AddReaderOptions(*write, transfer);
    write->callback([&] { result = WriteReader(transfer, platform, out, err); });

    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err) == 0 ? kExitOk : kExitUsage;
    }
    return result;
}

}  // namespace talverk::cli
