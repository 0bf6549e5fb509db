/*
 * Turns a settings file into text and such a text back into a settings file. Both directions have
 * OutputPaths judge the paths first, then load the whole source, and write the result last. A
 * missing text path stands for the standard streams: ExportFile then prints to `out`, and
 * ImportFile reads `input`.
 */
#include "cli/text_commands.hpp"

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "cli/cli_app.hpp"
#include "cli/file_commands.hpp"
#include "cli/output_paths.hpp"
#include "describe/settings_text.hpp"
#include "image/file_messages.hpp"
#include "sys/atomic_file.hpp"
#include "sys/small_file.hpp"
#include "sys/text_file_lines.hpp"

namespace talverk::cli {
namespace {

// A settings text is some 60 lines; anything far larger is not one.
constexpr std::size_t kTextLimit = 64 * 1024;

// A view, not a copy, so the string must outlive its use. A temporary passed here lives to the end
// of the full expression, which covers the call that takes the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What messages call standard input, where they name a file.
constexpr std::string_view kStandardInput = "(standard input)";

// The whole text of standard input, as ReadSmallFile reads a file's.
sys::SmallFileRead ReadSmallInput(std::istream& input, std::size_t limit) {
    // One byte more than the limit tells a text that is too long.
    std::string text(limit + 1, '\0');
    // An input shorter than the buffer is the normal case, and it sets the fail bit as well as the
    // end bit. So the length comes from gcount(), and only bad() counts as a failed read.
    input.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(input.gcount()));
    if (input.bad()) {
        return {std::nullopt, "cannot be read"};
    }
    // With a limit of 65536 the buffer takes 65537 bytes: a text of exactly 65536 passes, and a
    // longer one is refused without reading the rest.
    if (text.size() > limit) {
        return {std::nullopt, "larger than " + std::to_string(limit) + " bytes"};
    }
    return {std::move(text), {}};
}

}  // namespace

int ExportFile(const std::filesystem::path& settings,
               const std::optional<std::filesystem::path>& text, std::ostream& out,
               std::ostream& err) {
    if (const auto refused = OutputPaths()
                                 .input("FILE", settings)
                                 .output("TEXT", text.value_or(""), OutputUse::kSaved)
                                 .prepare(err)) {
        return *refused;
    }
    const LoadResult loaded = LoadSettingsFile(settings, kExitUsage, err);
    if (!loaded.file) {
        return loaded.exitCode;
    }
    // Nothing but the settings text goes to `out` here, so that it can be piped or redirected; the
    // closing message belongs to the file case alone.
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

int ImportFile(const std::optional<std::filesystem::path>& text, std::istream& input,
               const std::filesystem::path& settings, std::ostream& out, std::ostream& err) {
    if (const auto refused = OutputPaths()
                                 .input("TEXT", text.value_or(""))
                                 .output("FILE", settings, OutputUse::kSaved)
                                 .prepare(err)) {
        return *refused;
    }
    // Both sources give the same SmallFileRead, so one check serves them; only the name in the
    // message differs.
    const sys::SmallFileRead read =
        text ? sys::ReadSmallFile(*text, kTextLimit) : ReadSmallInput(input, kTextLimit);
    if (!read.content) {
        err << "talverk-cli: "
            << (text ? image::CannotRead(*text, read.error)
                     : "cannot read " + std::string(kStandardInput) + ": " + read.error)
            << '\n';
        return kExitUsage;
    }
    const describe::SettingsFromText parsed = describe::ReadSettingsText(*read.content);
    if (parsed.error) {
        err << "talverk-cli: " << (text ? text->string() : std::string(kStandardInput));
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
