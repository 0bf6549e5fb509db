#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace talverk::describe {

struct ShownFile {
    std::string name;
    std::filesystem::path path;
};

inline void PrintTo(const ShownFile& file, std::ostream* os) {
    *os << file.path;
}

// Every whole settings file of the golden cases and of the settings-file fuzzer's seeds, named
// for test cases.
std::vector<ShownFile> ShownFiles();

}  // namespace talverk::describe
