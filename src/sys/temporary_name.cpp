#include "sys/temporary_name.hpp"

#include <cstddef>
#include <random>
#include <string>

namespace talverk::sys {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path{"."};
}

std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> digit(0, sizeof kDigits - 2);
    // Room for the dot and the suffix within the usual limit of 255 units to a name. Cut in the
    // system's own form of the name, so that no conversion of it can fail.
    constexpr std::size_t kMaxStem = 240;
    std::string suffix = ".";
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[digit(generator)];
    }
    std::filesystem::path name = ".";
    name += target.filename().native().substr(0, kMaxStem);
    name += suffix;
    return FolderOf(target) / name;
}

}  // namespace talverk::sys
