#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace talverk::testing_support {

// A fresh, empty folder of its own under the system's temporary folder, removed with everything
// in it when this goes. Made with create_directory on a random name, retried on a name taken, so
// it needs no POSIX call. On failure path() is empty and the test has failed already.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(std::string_view prefix = "talverk-test") {
        std::error_code error;
        const std::filesystem::path parent = std::filesystem::temp_directory_path(error);
        if (error) {
            ADD_FAILURE() << "no temporary folder: " << error.message();
            return;
        }
        std::random_device seed;
        std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^
                               static_cast<std::uint64_t>(seed()));
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::filesystem::path candidate =
                parent / (std::string(prefix) + '-' + RandomName(random));
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = std::move(candidate);
                return;
            }
            if (error) {
                ADD_FAILURE() << "no temporary folder in " << parent << ": " << error.message();
                return;
            }
        }
        ADD_FAILURE() << "no temporary folder in " << parent << ": every name tried was taken";
    }
    ~TemporaryFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    static std::string RandomName(std::mt19937_64& random) {
        constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
        std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
        std::string name(12, '0');
        for (char& letter : name) {
            letter = kLetters[pick(random)];
        }
        return name;
    }

    std::filesystem::path path_;
};

// Each test gets a fresh folder of its own, removed with everything in it afterwards. Made in the
// constructor rather than in SetUp, so the fixtures' own members can name paths inside it.
class TemporaryFolderTest : public ::testing::Test {
  protected:
    TemporaryFolder temporary_folder_;
    const std::filesystem::path folder_ = temporary_folder_.path();
};

}  // namespace talverk::testing_support
