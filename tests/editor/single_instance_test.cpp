/*
 * Checks that two objects sharing one lock path notice each other: the one made second reports the
 * first, and after the first is destroyed a new one reports none.
 */
#include "editor/single_instance.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace talverk::editor {
namespace {

TEST(SingleInstanceTest, ASecondInstanceSeesTheFirstUntilItEnds) {
    const auto lock = std::filesystem::path(testing::TempDir()) / "single_instance_test.lock";
    {
        const SingleInstance first(lock);
        EXPECT_FALSE(first.anotherRuns());
        EXPECT_TRUE(SingleInstance(lock).anotherRuns());
    }
    EXPECT_FALSE(SingleInstance(lock).anotherRuns());
    std::filesystem::remove(lock);
}

}  // namespace
}  // namespace talverk::editor
