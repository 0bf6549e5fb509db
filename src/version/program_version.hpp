#pragma once

#include <string>
#include <string_view>

namespace talverk::version {

// The project's version, and what `git describe` said of the tree it was built from (empty when
// it was built outside a repository).
std::string_view ProjectVersion();
std::string_view SourceRevision();

// What `--version` prints: "talverk-cli 0.1.0 (<revision>)", or without the revision.
std::string VersionLine(std::string_view program);

}  // namespace talverk::version
