// A settings file of any length and content, loaded, shown and saved through the window: nothing
// crashes and the saved file verifies. Showing may normalise what a file holds, so a saved file may
// change once more when it is loaded and saved; after that it stays as it is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "editor/window_harness.hpp"
#include "fuzz_check.hpp"
#include "image/checksum.hpp"
#include "image/config_image.hpp"

namespace {

using talverk::fuzzing::Require;
using Bytes = std::vector<std::uint8_t>;

// One folder for the whole run, removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talverk-fuzz-XXXXXX");
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.path();
}

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A window started afresh loads `file` and saves what it then shows to `saved`.
Bytes LoadAndSave(const std::filesystem::path& file, const std::filesystem::path& saved) {
    std::filesystem::remove(saved);
    talverk::editor::fakes::SessionHarness session;
    session.loadFile(file);
    session.saveFile(saved);
    return ReadAll(saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path input = Scratch() / "input.BIN";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const Bytes first = LoadAndSave(input, Scratch() / "first.BIN");
    Require(first.size() == talverk::image::kImageSize, "a saved file holds the whole image");
    talverk::image::ConfigImage saved{};
    std::ranges::copy(first, saved.begin());
    Require(talverk::image::VerifyChecksum(saved), "a saved file verifies");

    const Bytes second = LoadAndSave(Scratch() / "first.BIN", Scratch() / "second.BIN");
    const Bytes third = LoadAndSave(Scratch() / "second.BIN", Scratch() / "third.BIN");
    Require(third == second, "a saved file, once shown, loads and saves as it is");
    return 0;
}
