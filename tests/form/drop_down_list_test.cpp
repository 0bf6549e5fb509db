/*
 * Checks which positions a drop-down list takes and whom it tells of a change. The fixture records
 * the handler's view and the observer's view separately, because new items are reported to the
 * observer alone while a changed position reaches both.
 */
#include "form/drop_down_list.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/control_catalogue.hpp"
#include "recording_observer.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAre;
using testing::Pair;

class DropDownListTest : public testing::Test {
  protected:
    // The items are set before handler and observer are attached, so both records start empty.
    void SetUp() override {
        list.setItems(kCRItems);
        list.onChange([this] { positionsSeen.push_back(list.position()); });
        form.setObserver(&view);
    }

    // Declared before the list, which is built on it and must be destroyed first.
    Form form;
    DropDownList list{form, Row("CRCombo")};
    std::vector<int> positionsSeen;
    fakes::RecordingObserver view;
};

TEST_F(DropDownListTest, OnlyItsOwnPositionsAreTaken) {
    // Four items give positions 0 to 3. Refused values leave the position alone and tell nobody;
    // kNoPosition is accepted as a real change.
    EXPECT_TRUE(list.setPosition(3));
    EXPECT_FALSE(list.setPosition(4));
    EXPECT_FALSE(list.setPosition(-2));
    EXPECT_EQ(list.position(), 3);
    EXPECT_TRUE(list.setPosition(kNoPosition));
    EXPECT_THAT(positionsSeen, ElementsAre(3, kNoPosition));
}

TEST_F(DropDownListTest, SamePositionTellsNobody) {
    list.setPosition(1);
    list.setPosition(1);
    EXPECT_THAT(positionsSeen, ElementsAre(1));
    EXPECT_THAT(view.changes, ElementsAre(Pair(&list, Property::kValue)));
}

TEST_F(DropDownListTest, NewItemsLeaveNoItemShown) {
    list.setPosition(2);
    list.setItems(kKBSpeedItems);
    EXPECT_THAT(list.items(), ElementsAre("25", "40", "60", "80", "120"));
    EXPECT_EQ(list.position(), kNoPosition);
    EXPECT_THAT(positionsSeen, ElementsAre(2, kNoPosition));
    // The first entry comes from setPosition(2). Replacing the items then reports the items and,
    // after them, the position that was lost.
    EXPECT_THAT(view.changes,
                ElementsAre(Pair(&list, Property::kValue), Pair(&list, Property::kItems),
                            Pair(&list, Property::kValue)));
}

}  // namespace
}  // namespace talverk::form
