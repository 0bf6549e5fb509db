/*
 * Checks how controls on one form share its focus, filter user input and report state changes. The
 * fixture builds three controls on a single form, and a recording observer collects each reported
 * change as a control and property pair, in order. The tests call setters and input methods on the
 * controls, then compare the form's focus owner, the handler counts and the recorded list.
 */
#include "form/form.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/command_button.hpp"
#include "form/control_catalogue.hpp"
#include "form/key_box.hpp"
#include "recording_observer.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAre;
using testing::Pair;

class FormTest : public testing::Test {
  protected:
    void SetUp() override {
        box.onFocusGained([this] { ++focusGained; });
        // The observer is attached once the three controls exist, so nothing from their
        // construction can appear in the exact lists the tests expect.
        form.setObserver(&view);
    }

    Form form;
    // Declaration order matters: the form has to be constructed before the controls that take it,
    // and box, other, label is the order controls() is expected to return.
    KeyBox box{form, Row("PreambleText")};
    KeyBox other{form, Row("PostambleText")};
    Label label{form, Row("Label1")};
    int focusGained = 0;
    fakes::RecordingObserver view;
};

TEST_F(FormTest, ControlsJoinTheirFormInOrder) {
    EXPECT_THAT(form.controls(), ElementsAre(&box, &other, &label));
    EXPECT_TRUE(box.tabStop());
    EXPECT_FALSE(label.tabStop());
}

TEST_F(FormTest, OneControlHasTheFocusAtATime) {
    box.setFocus();
    // Focusing the owner again is reported to the view but does not run the focus-gained handler,
    // hence two kFocus entries for box against one run.
    box.setFocus();
    other.setFocus();
    EXPECT_EQ(form.focusOwner(), &other);
    EXPECT_FALSE(box.hasFocus());
    EXPECT_EQ(focusGained, 1);
    EXPECT_THAT(view.changes,
                ElementsAre(Pair(&box, Property::kFocus), Pair(&box, Property::kFocus),
                            Pair(&other, Property::kFocus)));
}

TEST_F(FormTest, DisabledControlsAndLabelsTakeNoFocus) {
    box.setEnabled(false);
    box.setFocus();
    label.setFocus();
    EXPECT_EQ(form.focusOwner(), nullptr);
    EXPECT_EQ(focusGained, 0);
}

TEST_F(FormTest, DisablingTheFocusOwnerDropsTheFocus) {
    box.setFocus();
    // The kEnabled report comes first, then a second kFocus report for box as it loses the focus.
    box.setEnabled(false);
    EXPECT_EQ(form.focusOwner(), nullptr);
    EXPECT_THAT(view.changes,
                ElementsAre(Pair(&box, Property::kFocus), Pair(&box, Property::kEnabled),
                            Pair(&box, Property::kFocus)));
}

TEST_F(FormTest, DisabledControlsReceiveNoUserInput) {
    int events = 0;
    box.onKeyPress([&](std::uint8_t, std::uint8_t) { ++events; });
    box.onKeyRelease([&](std::uint8_t, std::uint8_t) { ++events; });
    box.onDoubleClick([&] { ++events; });
    CommandButton button(form, Row("ClearCmdBtn"));
    button.onClick([&] { ++events; });

    box.keyPress(65, 1);
    box.keyRelease(65, 1);
    box.doubleClick();
    button.click();
    EXPECT_EQ(events, 4);

    box.setEnabled(false);
    button.setEnabled(false);
    box.keyPress(65, 1);
    box.keyRelease(65, 1);
    box.doubleClick();
    button.click();
    EXPECT_EQ(events, 4);
}

TEST_F(FormTest, ViewIsToldOfEveryOtherStateChangeOnce) {
    label.setCaption(kKeyLegend);
    // Setting the value a control already has is no change, so the seven calls here leave four
    // entries.
    label.setCaption(kKeyLegend);
    box.setToolTip(kKeyBoxToolTip);
    box.setTabStop(false);
    box.setTabStop(false);
    box.setText("A");
    box.setText("A");
    EXPECT_THAT(view.changes,
                ElementsAre(Pair(&label, Property::kCaption), Pair(&box, Property::kToolTip),
                            Pair(&box, Property::kTabStop), Pair(&box, Property::kText)));
}

}  // namespace
}  // namespace talverk::form
