#include "cli/made_outputs.hpp"

#include <ranges>
#include <system_error>
#include <utility>

namespace talverk::cli {

MadeOutputs::~MadeOutputs() {
    // A folder goes only once it is empty; one that holds anything is no longer only ours.
    for (const std::filesystem::path& made : std::views::reverse(made_)) {
        std::error_code ignored;
        std::filesystem::remove(made, ignored);
    }
}

void MadeOutputs::add(std::filesystem::path made) {
    made_.push_back(std::move(made));
}

void MadeOutputs::keep() {
    made_.clear();
}

}  // namespace talverk::cli
