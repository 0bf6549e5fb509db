/*
 * Pins down which texts ParseBlockPosition turns into a position and which give nullopt. One
 * parameterised test runs over two tables, accepted and refused texts, and a separate test repeats
 * the decimal cases under a comma locale. Accepted results lie between 1 and 109.
 */
#include "editor/block_position.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <optional>
#include <string>

namespace talverk::editor {
namespace {

struct PositionCase {
    const char* text;
    std::optional<std::uint8_t> position;
};

class BlockPositionCases : public testing::TestWithParam<PositionCase> {};

TEST_P(BlockPositionCases, ParsesAsTheRangeAndRoundingRulesSay) {
    EXPECT_EQ(ParseBlockPosition(GetParam().text), GetParam().position);
}

// Halves go to the even neighbour: 1.5 and 2.5 both give 2, 3.5 gives 4. The exponent is applied
// first, so 25e-1 is 2.5 and gives 2.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BlockPositionCases,
    testing::Values(PositionCase{"1", 1}, PositionCase{"109", 109}, PositionCase{"1.5", 2},
                    PositionCase{"2.5", 2}, PositionCase{"3.5", 4}, PositionCase{"108.6", 109},
                    PositionCase{"1e2", 100}, PositionCase{"1E+2", 100}, PositionCase{"25e-1", 2},
                    PositionCase{" 7 ", 7}, PositionCase{"\t7", 7}, PositionCase{"+5", 5},
                    PositionCase{"5.", 5}, PositionCase{".5e1", 5}, PositionCase{"012", 12}));

// The range applies before rounding: 0.6 would round to 1 and 109.2 to 109, yet both are refused.
INSTANTIATE_TEST_SUITE_P(
    Refused, BlockPositionCases,
    testing::Values(PositionCase{"", std::nullopt}, PositionCase{"  ", std::nullopt},
                    PositionCase{"0", std::nullopt}, PositionCase{"0.6", std::nullopt},
                    PositionCase{"109.2", std::nullopt}, PositionCase{"110", std::nullopt},
                    PositionCase{"-5", std::nullopt}, PositionCase{"a", std::nullopt},
                    PositionCase{".", std::nullopt}, PositionCase{"+", std::nullopt},
                    PositionCase{"-", std::nullopt}, PositionCase{"1e", std::nullopt},
                    PositionCase{"1e999", std::nullopt}, PositionCase{"1e-999", std::nullopt},
                    PositionCase{"1,5", std::nullopt}, PositionCase{"0x10", std::nullopt},
                    PositionCase{"1 2", std::nullopt}, PositionCase{"$5", std::nullopt},
                    PositionCase{"+-5", std::nullopt}, PositionCase{"5a", std::nullopt}));

// A decimal comma locale must not change what a position is.
TEST(BlockPositionTest, IgnoresTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    // EXPECT, not ASSERT: a failure must still reach the line that restores the locale for later
    // tests.
    EXPECT_EQ(ParseBlockPosition("1.5"), 2);
    EXPECT_EQ(ParseBlockPosition("1,5"), std::nullopt);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace talverk::editor
