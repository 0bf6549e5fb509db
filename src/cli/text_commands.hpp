#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace talverk::cli {

// Writes every setting of `settings` as show prints it, to `text` (written whole) or to `out`.
int ExportFile(const std::filesystem::path& settings,
               const std::optional<std::filesystem::path>& text, std::ostream& out,
               std::ostream& err);

// Reads such a text, from `text` or else from `input`, back into the settings file `settings`,
// with a fresh checksum; nothing is written when a line cannot be read.
int ImportFile(const std::optional<std::filesystem::path>& text, std::istream& input,
               const std::filesystem::path& settings, std::ostream& out, std::ostream& err);

}  // namespace talverk::cli
