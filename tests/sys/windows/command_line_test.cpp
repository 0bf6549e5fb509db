/*
 * Checks how one wide Windows command line becomes separate UTF-8 arguments.
 */
#include "sys/windows/command_line.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace talverk::sys {
namespace {

using testing::ElementsAre;

TEST(CommandLineTest, ArgumentsInAnyScriptComeAsUtf8AndSplitAsTheRuntimeSplitsThem) {
    // In the last argument, two backslashes before a quote yield one, and the quote still opens a
    // quoted part, keeping the space.
    EXPECT_THAT(
        Utf8Arguments(L"talverk-cli.exe show \"C:\\Kartenleser K\u00fcche\\\u65e5\u672c.bin\" "
                      L"a\\\\\"b c\""),
        ElementsAre("talverk-cli.exe", "show", "C:\\Kartenleser Küche\\日本.bin", "a\\b c"));
}

}  // namespace
}  // namespace talverk::sys
