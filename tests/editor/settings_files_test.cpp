/*
 * Checks how a settings file is named on screen and what the user is told when a save fails. The
 * name cases are plain function calls. The save cases run SaveSettingsFile with a scripted file
 * chooser and recording message box and status panels, once for each target in the shared list.
 */
#include "editor/settings_files.hpp"

#include <gmock/gmock.h>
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

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

struct NameCase {
    const char* path;
    const char* shown;
};

class ShownFileNameCases : public testing::TestWithParam<NameCase> {};

TEST_P(ShownFileNameCases, ShowsTheFilesOwnName) {
    EXPECT_EQ(ShownFileName(GetParam().path), GetParam().shown);
}

// Folders are dropped, and an extension is cut after three characters with an ellipsis marking the
// cut, so ".bins" becomes ".bin" plus the ellipsis. Only the last dot of the file's own name
// counts: "reader.v2.bin" stays whole, and the dot in "/cfg.d" does not matter. Letter case is
// kept.
INSTANTIATE_TEST_SUITE_P(Paths, ShownFileNameCases,
                         testing::Values(NameCase{"/cfg/reader1.bin", "reader1.bin"},
                                         NameCase{"/cfg/reader1.bins", "reader1.bin\u2026"},
                                         NameCase{"/cfg/custA.binary", "custA.bin\u2026"},
                                         NameCase{"/cfg/READER1.BIN", "READER1.BIN"},
                                         NameCase{"/cfg.d/v1.2/reader1.bin", "reader1.bin"},
                                         NameCase{"/cfg/reader.v2.bin", "reader.v2.bin"},
                                         NameCase{"/cfg.d/reader1", "reader1"},
                                         NameCase{"reader1.b", "reader1.b"},
                                         NameCase{"/cfg/reader1.", "reader1."}));

using SaveTargetTest = testing_support::SaveTargetTest;

// A refusal names the file and says why.
TEST_P(SaveTargetTest, OnlyARegularFileIsReplacedAndAFailureIsShown) {
    fakes::ScriptedFileChooser files;
    // The answer has to be queued before the save asks the chooser for a path.
    files.answers.push_back(target());
    fakes::RecordingMessageBox messages;
    link::fakes::RecordingStatusPanels panels;

    SaveSettingsFile(files, messages, panels, image::FactoryImage());

    if (refused()) {
        EXPECT_THAT(panels.status, ElementsAre(kFileWriteError));
        // ElementsAre with one matcher also demands exactly one message, and the refusal must be
        // its very end.
        EXPECT_THAT(
            messages.shown,
            ElementsAre(AllOf(StartsWith("cannot write "), HasSubstr(target().filename().string()),
                              EndsWith(std::string(": ") + GetParam().refusal))));
    } else {
        EXPECT_THAT(panels.status, IsEmpty());
        EXPECT_THAT(messages.shown, IsEmpty());
    }
    // Called after both outcomes, so the folder is examined after a refusal too.
    checkFolder();
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveTargetTest, testing::ValuesIn(testing_support::kSaveTargets),
                         testing_support::SaveTargetName);

}  // namespace
}  // namespace talverk::editor
