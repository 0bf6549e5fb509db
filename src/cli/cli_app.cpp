#include "cli/cli_app.hpp"

#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/file_commands.hpp"

namespace talverk::cli {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Companion of talverk-setup for Talverk card reader settings files (*.BIN)",
                 "talverk-cli"};
    app.require_subcommand(1);

    std::string file;
    std::string other;
    int result = kExitOk;

    auto* factory = app.add_subcommand("default", "Write the factory settings to FILE");
    factory->add_option("FILE", file, "Settings file to write")->required();
    factory->callback([&] { result = WriteFactoryFile(file, out, err); });

    auto* verify = app.add_subcommand("verify", "Check that FILE is a sound settings file");
    verify->add_option("FILE", file, "Settings file to check")->required();
    verify->callback([&] { result = VerifyFile(file, out, err); });

    auto* show = app.add_subcommand("show", "Print every setting of FILE in words");
    show->add_option("FILE", file, "Settings file to show")->required();
    show->callback([&] { result = ShowFile(file, out, err); });

    auto* diff = app.add_subcommand("diff", "Print the settings that differ between A and B");
    diff->add_option("A", file, "First settings file")->required();
    diff->add_option("B", other, "Second settings file")->required();
    diff->callback([&] { result = DiffFiles(file, other, out, err); });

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
