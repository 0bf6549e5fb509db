#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/made_outputs.hpp"

namespace talverk::cli {

// How a command writes one of its outputs.
enum class OutputUse {
    // Replaced whole, as settings files are saved.
    kSaved,
    // Saved whole, but an existing file is replaced only when the user allows it.
    kBackup,
    // As kBackup, but saved only once the command knows it needs it, which judges its place
    // then: a reader that holds the file already needs no backup, not even a writable place.
    kBackupWhenNeeded,
    // Only ever added to, as a log.
    kAppended,
    // A folder that files are made in; made when missing.
    kFolder,
};

// The paths one command reads and writes, each with the option or argument that named it, checked
// together before the command starts work whose result could not be kept: no output is an input or
// another output, no backup is replaced unasked, and every output can be written.
class OutputPaths {
  public:
    // A path that is empty was not given and is left out.
    OutputPaths& input(std::string_view name, const std::filesystem::path& path);
    OutputPaths& output(std::string_view name, const std::filesystem::path& path, OutputUse use);
    // Lets a kBackup output replace an existing file.
    OutputPaths& overwriteBackups(bool allowed);

    // Empty when the command may go ahead, with a missing output folder made (and added to
    // `made` when given); otherwise the exit code, after saying why on `err`.
    std::optional<int> prepare(std::ostream& err, MadeOutputs* made = nullptr) const;

  private:
    // A path as the user gave it, with the option or argument that named it.
    struct Named {
        std::string_view name;
        std::filesystem::path path;
    };
    struct Output {
        Named named;
        OutputUse use;
    };

    std::optional<int> refuseSameFile(std::ostream& err) const;
    std::optional<int> refuseUnwritable(std::ostream& err, MadeOutputs* made) const;
    std::optional<int> refuseExistingBackup(std::ostream& err) const;

    std::vector<Named> inputs_;
    std::vector<Output> outputs_;
    bool overwriteBackups_ = false;
};

}  // namespace talverk::cli
