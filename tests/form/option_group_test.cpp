/*
 * Checks that an option group keeps one selection and runs its procedure at the right moments. The
 * group is built from three catalogue rows; its procedure logs the index it is given, while the
 * observer logs reported changes. Tests drive it through the group and through single buttons,
 * which must lead to the same group state.
 */
#include "form/option_group.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/control_catalogue.hpp"
#include "recording_observer.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAre;
using testing::Pair;

class OptionGroupTest : public testing::Test {
  protected:
    void SetUp() override {
        group.setProcedure([this](int index) { procedureRuns.push_back(index); });
        form.setObserver(&view);
    }

    Form form;
    OptionGroup group{form, FamilyRows<3>("SendControlOption")};
    std::vector<int> procedureRuns;
    fakes::RecordingObserver view;
};

TEST_F(OptionGroupTest, ButtonsFollowTheirRows) {
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0].caption(), "Set Key");
    EXPECT_EQ(group[2].caption(), "Disable");
    EXPECT_EQ(group.selected(), kNoOption);
    EXPECT_FALSE(group[0].selected());
}

TEST_F(OptionGroupTest, ProcedureRunsWhenAnOptionBecomesSelected) {
    EXPECT_TRUE(group.select(0));
    // Selecting the current option again still succeeds and is reported to the view, but the
    // procedure does not run a second time.
    EXPECT_TRUE(group.select(0));
    EXPECT_TRUE(group.select(2));
    // The indexes are 0 to 2, so 3 is refused and leaves neither a run nor a report.
    EXPECT_FALSE(group.select(3));
    EXPECT_THAT(procedureRuns, ElementsAre(0, 2));
    EXPECT_TRUE(group[2].selected());
    EXPECT_FALSE(group[0].selected());
    EXPECT_THAT(view.changes,
                ElementsAre(Pair(&group[0], Property::kValue), Pair(&group[0], Property::kValue),
                            Pair(&group[2], Property::kValue)));
}

// A release of any mouse button over an option runs its branch, even over an option that is not
// the selected one, and the selection stays.
TEST_F(OptionGroupTest, EveryReleaseOverAnOptionRunsTheProcedure) {
    group.select(0);
    group.releaseOver(0);
    group.releaseOver(2);
    group.releaseOver(2);
    EXPECT_THAT(procedureRuns, ElementsAre(0, 0, 2, 2));
    EXPECT_EQ(group.selected(), 0);
}

TEST_F(OptionGroupTest, ButtonsActOnTheirOwnGroup) {
    group[2].select();
    group[1].mouseButtonReleased();
    // The release runs the procedure with 1 but leaves option 2 selected, so the select after it
    // adds no run.
    group[2].select();
    EXPECT_THAT(procedureRuns, ElementsAre(2, 1));
    EXPECT_EQ(group.selected(), 2);
}

TEST_F(OptionGroupTest, DisabledOptionTakesNoRelease) {
    group[1].setEnabled(false);
    group.releaseOver(1);
    // An index with no button is ignored, just like a disabled one.
    group.releaseOver(7);
    EXPECT_THAT(procedureRuns, ElementsAre());
}

}  // namespace
}  // namespace talverk::form
