#pragma once

#include <filesystem>
#include <iosfwd>

namespace talverk::cli {

int WriteFactoryFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int VerifyFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int ShowFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);
int DiffFiles(const std::filesystem::path& before, const std::filesystem::path& after,
              std::ostream& out, std::ostream& err);

}  // namespace talverk::cli
