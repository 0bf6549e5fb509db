#include "editor/settings_files.hpp"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace talverk::editor
