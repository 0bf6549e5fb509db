#pragma once

#include <string>

namespace talverk::sys {

// `text`, whose lines end in LF, with its lines ended as a text file for people ends them on this
// platform: CR LF on Windows, where Notepad and friends expect it; as it is elsewhere.
std::string TextFileLines(std::string text);

}  // namespace talverk::sys
