#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace talverk::sys {

// Whether `a` and `b` both exist and are one file, however each reaches it: through symbolic or
// hard links, or spelled another way.
bool SameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Why no file can be made in `folder`, in words; empty when one can. A folder that is missing,
// not a folder or not writable for this user is found before anything is made in it.
std::optional<std::string> CannotMakeFilesIn(const std::filesystem::path& folder);

}  // namespace talverk::sys
