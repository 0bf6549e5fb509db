#include "editor/settings_files.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "editor/editor_messages.hpp"
#include "editor/window_harness.hpp"
#include "image/default_image.hpp"
#include "link/recording_status_panels.hpp"
#include "support/save_targets.hpp"

namespace talverk::editor {
namespace {

struct NameCase {
    const char* path;
    const char* shown;
};

class ShownFileNameCases : public testing::TestWithParam<NameCase> {};

TEST_P(ShownFileNameCases, ShowsTheFilesOwnName) {
    EXPECT_EQ(ShownFileName(GetParam().path), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Paths, ShownFileNameCases,
                         testing::Values(NameCase{"/cfg/reader1.bin", "reader1.bin"},
                                         NameCase{"/cfg/reader1.bins", "reader1.bin"},
                                         NameCase{"/cfg/READER1.BIN", "READER1.BIN"},
                                         NameCase{"/cfg.d/v1.2/reader1.bin", "reader1.bin"},
                                         NameCase{"/cfg/reader.v2.bin", "reader.v2.bin"},
                                         NameCase{"/cfg.d/reader1", "reader1"},
                                         NameCase{"reader1.b", "reader1.b"},
                                         NameCase{"/cfg/reader1.", "reader1."}));

class SaveTargetTest : public testing::TestWithParam<testing_support::SaveTarget> {
  protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path() / "talverk-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(SaveTargetTest, OnlyARegularFileIsReplacedAndAFailureIsShown) {
    const testing_support::SaveTarget& target = GetParam();
    if (const std::string why = target.make(folder_); !why.empty()) {
        GTEST_SKIP() << why;
    }
    fakes::ScriptedFileChooser files;
    files.answers.push_back(folder_ / target.at);
    link::fakes::RecordingStatusPanels panels;

    SaveSettingsFile(files, panels, image::FactoryImage());

    if (*target.refusal != '\0') {
        EXPECT_EQ(panels.status, std::vector<std::string>{std::string(kFileWriteError)});
    } else {
        EXPECT_TRUE(panels.status.empty());
    }
    target.check(folder_);
    testing_support::ExpectNoTemporaryFiles(folder_);
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveTargetTest, testing::ValuesIn(testing_support::kSaveTargets),
                         testing_support::SaveTargetName);

}  // namespace
}  // namespace talverk::editor
