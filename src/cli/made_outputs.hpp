#pragma once

#include <filesystem>
#include <vector>

namespace talverk::cli {

// What a command made for its outputs before its work began (a folder, a new log): taken back
// (a folder only while empty) should the command end before then, so that a refused command
// leaves nothing behind.
class MadeOutputs {
  public:
    MadeOutputs() = default;
    MadeOutputs(const MadeOutputs&) = delete;
    MadeOutputs& operator=(const MadeOutputs&) = delete;
    ~MadeOutputs();

    void add(std::filesystem::path made);
    // The work has begun: what was made stays.
    void keep();

  private:
    std::vector<std::filesystem::path> made_;
};

}  // namespace talverk::cli
