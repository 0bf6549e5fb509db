/*
 * Checks that the status bar keeps four independent texts. They are set through the
 * panels::StatusPanels interface and read back from the bar itself.
 */
#include "form/status_panel_bar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/control_catalogue.hpp"
#include "recording_observer.hpp"

namespace talverk::form {
namespace {

TEST(StatusPanelBar, EachCallReplacesItsOwnPanel) {
    Form form;
    fakes::RecordingObserver view;
    form.setObserver(&view);
    StatusPanelBar bar(form, Row("StatusBar"));
    panels::StatusPanels& panels = bar;

    panels.ShowFileName("N/A");
    panels.ShowStatus("Downloading....");
    panels.ShowStatus("Write EEPROM OK");
    panels.ShowKeyboardStatus("Disable");
    panels.ShowMouseStatus("Enable");
    panels.ShowMouseStatus("Enable");
    panels.ShowKeyboardStatus("");

    EXPECT_EQ(bar.fileName(), "N/A");
    EXPECT_EQ(bar.status(), "Write EEPROM OK");
    EXPECT_EQ(bar.keyboardStatus(), "");
    EXPECT_EQ(bar.mouseStatus(), "Enable");
    // Seven calls give six reports: the repeated "Enable" changes nothing, while clearing the
    // keyboard text does count as a change.
    EXPECT_EQ(view.changes.size(), 6u);
}

}  // namespace
}  // namespace talverk::form
