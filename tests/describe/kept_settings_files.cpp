/*
 * Lists the regular files of exactly image size in the golden and seed folders, giving each a name
 * fit for a test case.
 */
#include "kept_settings_files.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "image/config_image.hpp"

namespace talverk::describe {

namespace fs = std::filesystem;

std::vector<ShownFile> ShownFiles() {
    std::vector<ShownFile> files;
    for (const auto& [prefix, folder] : {std::pair{"golden_", TALVERK_GOLDEN_DIR},
                                         std::pair{"seed_", TALVERK_SETTINGS_SEEDS_DIR}}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.file_size() == image::kImageSize) {
                std::string name = prefix + entry.path().stem().string();
                // GoogleTest takes only letters, digits and underscores in parameter names.
                std::ranges::replace_if(
                    name, [](char c) { return !std::isalnum(c); }, '_');
                files.push_back({name, entry.path()});
            }
        }
    }
    // Directory order is unspecified; sorting keeps the test order stable.
    std::ranges::sort(files, {}, &ShownFile::name);
    return files;
}

}  // namespace talverk::describe
