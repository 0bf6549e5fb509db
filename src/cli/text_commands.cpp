#include "cli/text_commands.hpp"

#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

#include "cli/cli_app.hpp"
#include "cli/file_commands.hpp"
#include "describe/settings_text.hpp"
#include "image/file_messages.hpp"
#include "sys/atomic_file.hpp"
#include "sys/small_file.hpp"
#include "sys/text_file_lines.hpp"

namespace talverk::cli {
namespace {

// A settings text is some 60 lines; anything far larger is not one.
constexpr std::size_t kTextLimit = 64 * 1024;

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

int ExportFile(const std::filesystem::path& settings,
               const std::optional<std::filesystem::path>& text, std::ostream& out,
               std::ostream& err) {
    const LoadResult loaded = LoadSettingsFile(settings, kExitUsage, err);
    if (!loaded.file) {
        return loaded.exitCode;
    }
    if (!text) {
        PrintSettingsText(*loaded.file, out);
        return kExitOk;
    }
    std::ostringstream words;
    PrintSettingsText(*loaded.file, words);
    if (const auto error =
            sys::WriteFileAtomically(*text, Bytes(sys::TextFileLines(words.str())))) {
        err << "talverk-cli: " << image::CannotWrite(*text, *error) << '\n';
        return kExitFailed;
    }
    out << "Settings text written to " << text->string() << '\n';
    return kExitOk;
}

int ImportFile(const std::filesystem::path& text, const std::filesystem::path& settings,
               std::ostream& out, std::ostream& err) {
    const sys::SmallFileRead read = sys::ReadSmallFile(text, kTextLimit);
    if (!read.content) {
        err << "talverk-cli: " << image::CannotRead(text, read.error) << '\n';
        return kExitUsage;
    }
    const describe::SettingsFromText parsed = describe::ReadSettingsText(*read.content);
    if (parsed.error) {
        err << "talverk-cli: " << text.string();
        if (parsed.error->line != 0) {
            err << ':' << parsed.error->line;
        }
        err << ": " << parsed.error->reason << '\n';
        return kExitFailed;
    }
    if (!SaveSettingsFile(settings, parsed.image, err)) {
        return kExitFailed;
    }
    out << "Settings written to " << settings.string() << '\n';
    return kExitOk;
}

}  // namespace talverk::cli
