#include "form/key_box.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/control_catalogue.hpp"
#include "form/form.hpp"

namespace talverk::form {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Two key boxes whose key events are written down as "+code" for a press and "-code" for a release.
class KeyBoxTest : public testing::Test {
  protected:
    KeyBoxTest() {
        for (KeyBox* each : {&box, &other}) {
            each->onKeyPress([this](std::uint8_t code, std::uint8_t) { seen("+", code); });
            each->onKeyRelease([this](std::uint8_t code, std::uint8_t) { seen("-", code); });
        }
        box.setFocus();
    }

    void seen(const char* what, std::uint8_t code) {
        events.push_back(what + std::to_string(code));
    }

    Form form;
    KeyBox box{form, Row("PreambleText")};
    KeyBox other{form, Row("PostambleText")};
    std::vector<std::string> events;
};

TEST_F(KeyBoxTest, AReleaseCountsOnlyAfterItsPress) {
    box.keyRelease(13, 0);
    EXPECT_THAT(events, IsEmpty());

    // Alt-digit entry: Alt, the digits and Alt's release all happen in the box.
    box.keyPress(18, 4);
    box.keyPress(102, 4);
    box.keyRelease(102, 4);
    box.keyRelease(102, 4);
    box.keyRelease(18, 0);
    EXPECT_THAT(events, ElementsAre("+18", "+102", "-102", "-18"));
}

// Each time the keyboard leaves the box its handler hears of it, so that what the keys down there
// began can end.
TEST_F(KeyBoxTest, LosingTheKeyboardForgetsThePressedKeys) {
    box.onKeyboardLost([this] { events.emplace_back("lost"); });
    box.keyPress(65, 0);
    other.setFocus();
    box.setFocus();
    box.keyRelease(65, 0);

    box.keyPress(66, 0);
    box.forgetPressedKeys();
    box.keyRelease(66, 0);

    box.keyPress(67, 0);
    box.setEnabled(false);
    box.setEnabled(true);
    box.keyRelease(67, 0);
    EXPECT_THAT(events, ElementsAre("+65", "lost", "+66", "lost", "+67", "lost"));
}

}  // namespace
}  // namespace talverk::form
