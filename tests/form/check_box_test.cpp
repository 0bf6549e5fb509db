/*
 * Checks that a check box reports real changes only, first to the form's observer and then to its
 * own handler, and that this rule lets boxes that set each other settle.
 */
#include "form/check_box.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/control_catalogue.hpp"
#include "recording_observer.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(CheckBox, HandlerRunsOnlyOnARealChangeAfterTheViewIsTold) {
    Form form;
    fakes::RecordingObserver view;
    form.setObserver(&view);
    CheckBox box(form, Row("BuzzerCheck"));
    std::vector<bool> seenByHandler;
    box.onChange([&] {
        // The view already holds one change more than the handler has recorded, so it was told
        // first.
        EXPECT_EQ(view.changes.size(), seenByHandler.size() + 1);
        seenByHandler.push_back(box.checked());
    });

    // The box starts unchecked, so this changes nothing and neither side hears of it.
    box.setChecked(false);
    box.setChecked(true);
    box.setChecked(true);
    box.setChecked(false);

    EXPECT_THAT(seenByHandler, ElementsAre(true, false));
    EXPECT_THAT(view.changes,
                ElementsAre(Pair(&box, Property::kValue), Pair(&box, Property::kValue)));
}

// Two boxes kept equal by their handlers, as the editor's cascades do: without the rule each
// handler would set the other forever.
TEST(CheckBox, MirroringHandlersComeToRest) {
    Form form;
    CheckBox first(form, Row("SSESCheck"));
    CheckBox second(form, Row("CAPSCheck"));
    int firstRuns = 0;
    int secondRuns = 0;
    // Caps the exchange, so a box that broke the rule would fail on the run counts instead of
    // recursing without end.
    constexpr int kRunaway = 10;
    first.onChange([&] {
        if (++firstRuns < kRunaway) {
            second.setChecked(first.checked());
        }
    });
    second.onChange([&] {
        if (++secondRuns < kRunaway) {
            first.setChecked(second.checked());
        }
    });

    // The first handler checks the second box, whose handler sets the first to the value it
    // already has; that is no change, so each handler runs once.
    first.setChecked(true);

    EXPECT_TRUE(second.checked());
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
}

}  // namespace
}  // namespace talverk::form
