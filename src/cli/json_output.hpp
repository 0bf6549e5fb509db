#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "describe/settings_description.hpp"

namespace talverk::cli {

// `text` as a JSON string: quotes, backslashes and control characters escaped, UTF-8 passed as it
// is, and each byte that is no part of UTF-8 (a file name may hold any) as U+FFFD.
std::string JsonString(std::string_view text);

// A settings file as the JSON output names it.
struct JsonFile {
    std::string file;
    bool checksumOk = false;
};

// {"file": ..., "checksumOk": ..., "settings": [{"caption": ..., "value": ...}, ...]}
void PrintSettingsJson(const JsonFile& file, std::span<const describe::SettingLine> lines,
                       std::ostream& out);

// {"a": {"file": ..., "checksumOk": ...}, "b": {...},
//  "changes": [{"caption": ..., "a": ..., "b": ...}, ...]}
void PrintDiffJson(const JsonFile& a, const JsonFile& b,
                   std::span<const describe::SettingChange> changes, std::ostream& out);

// What apply did or, under --check, would do.
struct ApplyJson {
    bool changed = false;
    bool check = false;
    // From the reader's settings (a) to the file's (b).
    std::vector<describe::SettingChange> differences;
    std::optional<std::string> backup;
    std::string status;
    // Settings texts, as export writes them.
    std::string before;
    std::string after;
};

// {"changed": ..., "check": ..., "differences": [{"caption": ..., "a": ..., "b": ...}, ...],
//  "backup": ... or null, "status": ..., "before": ..., "after": ...}
void PrintApplyJson(const ApplyJson& apply, std::ostream& out);

}  // namespace talverk::cli
