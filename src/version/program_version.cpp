/*
 * Serves the version constants as views and builds the version line from them; an empty revision
 * leaves out the parentheses and the space before them.
 */
#include "version/program_version.hpp"

#include "version/version_text.hpp"

namespace talverk::version {

std::string_view ProjectVersion() {
    return kProjectVersion;
}

std::string_view SourceRevision() {
    return kSourceRevision;
}

std::string VersionLine(std::string_view program) {
    std::string line = std::string(program) + ' ' + std::string(ProjectVersion());
    if (!SourceRevision().empty()) {
        line += " (" + std::string(SourceRevision()) + ')';
    }
    return line;
}

}  // namespace talverk::version
