#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace talverk::app {

// Each test gets a fresh folder of its own, removed with everything in it afterwards.
class TemporaryFolderTest : public ::testing::Test {
  protected:
    // Made here rather than in SetUp, so the fixtures' own members can name paths inside it.
    TemporaryFolderTest() {
        std::string pattern = std::filesystem::temp_directory_path() / "talverk-app-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    std::filesystem::path folder_;
};

}  // namespace talverk::app
