#include "editor/settings_files.hpp"

#include <gtest/gtest.h>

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

using SaveTargetTest = testing_support::SaveTargetTest;

TEST_P(SaveTargetTest, OnlyARegularFileIsReplacedAndAFailureIsShown) {
    fakes::ScriptedFileChooser files;
    files.answers.push_back(target());
    link::fakes::RecordingStatusPanels panels;

    SaveSettingsFile(files, panels, image::FactoryImage());

    EXPECT_EQ(panels.status, refused() ? std::vector<std::string>{std::string(kFileWriteError)}
                                       : std::vector<std::string>{});
    checkFolder();
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveTargetTest, testing::ValuesIn(testing_support::kSaveTargets),
                         testing_support::SaveTargetName);

}  // namespace
}  // namespace talverk::editor
