#include "cli/output_paths.hpp"

#include <ostream>
#include <string>
#include <system_error>

#include "cli/cli_app.hpp"
#include "sys/atomic_file.hpp"
#include "sys/path_checks.hpp"

namespace talverk::cli {
namespace {

namespace fs = std::filesystem;

// Where a path that names nothing yet would be made: absolute, its links resolved as far as it
// exists.
fs::path Spelled(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        return path.lexically_normal();
    }
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Files that exist are one when the system says so; names of files still to be made, when they
// lead to the same place.
bool SameFile(const fs::path& a, const fs::path& b) {
    if (Exists(a) || Exists(b)) {
        return sys::SameExistingFile(a, b);
    }
    return Spelled(a) == Spelled(b);
}

// Why no file can be kept in `folder`, made first when it is missing.
std::optional<std::string> CannotUseFolder(const fs::path& folder, MadeOutputs* made) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) {
        fs::create_directory(folder, error);
        if (error) {
            return error.message();
        }
        if (made != nullptr) {
            made->add(folder);
        }
    }
    return sys::CannotMakeFilesIn(folder);
}

}  // namespace

OutputPaths& OutputPaths::input(std::string_view name, const fs::path& path) {
    if (!path.empty()) {
        inputs_.push_back({name, path});
    }
    return *this;
}

OutputPaths& OutputPaths::output(std::string_view name, const fs::path& path, OutputUse use) {
    if (!path.empty()) {
        outputs_.push_back({{name, path}, use});
    }
    return *this;
}

OutputPaths& OutputPaths::overwriteBackups(bool allowed) {
    overwriteBackups_ = allowed;
    return *this;
}

std::optional<int> OutputPaths::prepare(std::ostream& err, MadeOutputs* made) const {
    if (auto refused = refuseSameFile(err)) {
        return refused;
    }
    // A folder where the backup would go is no earlier backup to keep.
    if (auto refused = refuseUnwritable(err, made)) {
        return refused;
    }
    return refuseExistingBackup(err);
}

std::optional<int> OutputPaths::refuseSameFile(std::ostream& err) const {
    std::vector<const Named*> earlier;
    for (const Named& input : inputs_) {
        earlier.push_back(&input);
    }
    for (const Output& output : outputs_) {
        for (const Named* other : earlier) {
            if (SameFile(output.named.path, other->path)) {
                err << "talverk-cli: " << output.named.name << ' ' << output.named.path
                    << " is the same file as " << other->name << ' ' << other->path << '\n';
                return kExitUsage;
            }
        }
        earlier.push_back(&output.named);
    }
    return std::nullopt;
}

std::optional<int> OutputPaths::refuseExistingBackup(std::ostream& err) const {
    if (overwriteBackups_) {
        return std::nullopt;
    }
    for (const Output& output : outputs_) {
        std::error_code error;
        const bool backup =
            output.use == OutputUse::kBackup || output.use == OutputUse::kBackupWhenNeeded;
        if (backup && fs::exists(fs::symlink_status(output.named.path, error))) {
            err << "talverk-cli: " << output.named.name << ' ' << output.named.path
                << " exists already; give --overwrite-backup to replace it\n";
            return kExitUsage;
        }
    }
    return std::nullopt;
}

// A log is opened, and so tried, before any work starts.
std::optional<int> OutputPaths::refuseUnwritable(std::ostream& err, MadeOutputs* made) const {
    for (const auto& [named, use] : outputs_) {
        std::optional<std::string> why;
        switch (use) {
            case OutputUse::kSaved:
            case OutputUse::kBackup:
                why = sys::SaveRefusal(named.path);
                break;
            case OutputUse::kFolder:
                why = CannotUseFolder(named.path, made);
                break;
            case OutputUse::kBackupWhenNeeded:
            case OutputUse::kAppended:
                break;
        }
        if (why) {
            err << "talverk-cli: cannot write " << named.name << ' ' << named.path << ": " << *why
                << "; nothing was written to " << named.path << '\n';
            // A backup folder that cannot be used has always been a usage error.
            return use == OutputUse::kFolder ? kExitUsage : kExitFailed;
        }
    }
    return std::nullopt;
}

}  // namespace talverk::cli
