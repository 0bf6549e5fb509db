#include "form/text_box.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "form/control_catalogue.hpp"
#include "recording_observer.hpp"

namespace talverk::form {
namespace {

// A handler that rewrites its own box's text, as the editor's text handlers do: without the rule
// the rewrite would call the handler again without end.
TEST(TextBox, HandlerThatRewritesItsOwnTextComesToRest) {
    Form form;
    TextBox box(form, Row("StartText", 0));
    int runs = 0;
    box.onChange([&] {
        if (++runs < 10) {
            std::string upper = box.text();
            for (char& c : upper) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            box.setText(upper);
        }
    });

    box.setText("ab");

    EXPECT_EQ(box.text(), "AB");
    EXPECT_EQ(runs, 2);
}

TEST(TextBox, SelectionCountsCharactersAndStaysInsideTheText) {
    Form form;
    fakes::RecordingObserver view;
    form.setObserver(&view);
    TextBox box(form, Row("ManualSettingText"));
    box.setText("\u00C4b\u20ACd");  // four characters, seven bytes

    box.setSelection(99, 5);
    EXPECT_EQ(box.selectionStart(), 4u);
    EXPECT_EQ(box.selectionLength(), 0u);
    box.setSelection(1, 99);
    EXPECT_EQ(box.selectionLength(), 3u);

    box.setText("x");
    EXPECT_EQ(box.selectionStart(), 1u);
    EXPECT_EQ(box.selectionLength(), 0u);
    EXPECT_THAT(view.changes, testing::ElementsAre(testing::Pair(&box, Property::kText),
                                                   testing::Pair(&box, Property::kSelection),
                                                   testing::Pair(&box, Property::kSelection),
                                                   testing::Pair(&box, Property::kText)));
}

}  // namespace
}  // namespace talverk::form
