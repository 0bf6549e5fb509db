#include "editor/setup_window.hpp"

#include <array>
#include <string>
#include <utility>

#include "editor/editor_messages.hpp"
#include "editor/settings_files.hpp"
#include "form/control_catalogue.hpp"
#include "form/fill_control_lists.hpp"
#include "image/checksum.hpp"
#include "image/default_image.hpp"
#include "link/pc_keyboard_restore.hpp"
#include "panels/status_panels.hpp"

namespace talverk::editor {
namespace {

// The command buttons in the order both DisableAllBtn and EnableAllBtn treat them.
std::array<form::CommandButton*, 6> CommandButtons(form::MainForm& form) {
    return {&form.OpenFileCmdBtn,   &form.SaveFileCmdBtn,    &form.ResetDefaultCmd,
            &form.ReadEEPROMCmdBtn, &form.WriteEEPROMCmdBtn, &form.CloseCmdBtn};
}

}  // namespace

SetupWindow::SetupWindow(link::PortDriver& driver, events::EventPump& pump, FileChooser& files,
                         MessageBox& messages)
    : driver_(driver),
      pump_(pump),
      files_(files),
      messages_(messages),
      editor_(form_, image_, pump),
      stack_(driver, pump, form_.StatusBar),
      transfer_(stack_, image_, *this) {
    form_.OpenFileCmdBtn.onClick([this] { loadFromFile(); });
    form_.SaveFileCmdBtn.onClick([this] { saveToFile(); });
    form_.ResetDefaultCmd.onClick([this] { defaultSetting(); });
    form_.ReadEEPROMCmdBtn.onClick([this] { transfer(TransferKind::kRead); });
    form_.WriteEEPROMCmdBtn.onClick([this] { transfer(TransferKind::kWrite); });
    form_.CloseCmdBtn.onClick([this] { requestClose(); });
}

// The timers were stopped and given their intervals when they were made.
void SetupWindow::StartUp() {
    form::FillControlLists(form_);
    image::FillDefaultImage(defaultImage_);
    form_.StatusBar.ShowFileName(kNoFileName);
    form_.WriteEEPROMCmdBtn.setEnabled(false);
    form_.Window.setCaption(form::kWindowCaption);
    form_.Text1.setText(form::kCautionText);
    // A driver that cannot be opened has said so; every port access then fails on its own.
    driverOpened_ = stack_.ports().OpenPortDriver();
    defaultSetting();
}

void SetupWindow::requestClose() {
    if (closing_) {
        return;
    }
    if (transfer_.running()) {
        closeHeld_ = true;
        return;
    }
    shutDown();
}

void SetupWindow::DisableAllBtn() {
    for (form::CommandButton* button : CommandButtons(form_)) {
        button->setEnabled(false);
    }
}

void SetupWindow::EnableAllBtn() {
    buttonsBack_ = transfer_.running();
    for (form::CommandButton* button : CommandButtons(form_)) {
        button->setEnabled(true);
        button->setTabStop(false);
    }
}

void SetupWindow::defaultSetting() {
    form_.StatusBar.ShowStatus({});
    image::FillDefaultImage(defaultImage_);
    image::LoadDefaultImage(defaultImage_, image_);
    editor_.ShowConfigImage();
    form_.WriteEEPROMCmdBtn.setEnabled(true);
    form_.WriteEEPROMCmdBtn.setTabStop(false);
}

// A file dialog opened while a transfer takes the line would hold the transfer, and the PC's
// keyboard and mouse with it, for as long as it stays open.
void SetupWindow::loadFromFile() {
    if (pressWaits(form_.OpenFileCmdBtn)) {
        return;
    }
    form_.StatusBar.ShowStatus({});
    if (LoadSettingsFile(files_, messages_, form_.StatusBar, image_) == LoadOutcome::kLoaded) {
        editor_.ShowConfigImage();
    }
}

// The image is folded and checksummed even when the dialog is then cancelled.
void SetupWindow::saveToFile() {
    if (pressWaits(form_.SaveFileCmdBtn)) {
        return;
    }
    form_.StatusBar.ShowStatus({});
    editor_.ControlsToImage();
    image::ComputeChecksum(image_);
    SaveSettingsFile(files_, messages_, form_.StatusBar, image_);
}

void SetupWindow::transfer(TransferKind kind) {
    const bool read = kind == TransferKind::kRead;
    // Its waits would take the shutdown's timers, and the shutdown would never end.
    if (closing_ || pressWaits(read ? form_.ReadEEPROMCmdBtn : form_.WriteEEPROMCmdBtn) ||
        !driverReady()) {
        return;
    }
    const reader::TransferOutcome outcome =
        read ? transfer_.ReadFromEeprom() : transfer_.WriteToEeprom();
    buttonsBack_ = false;
    tellEnding(kind, outcome);
    if (closeHeld_) {
        shutDown();
    } else if (form::CommandButton* held = std::exchange(heldPress_, nullptr)) {
        held->click();
    }
}

// A press before the buttons went off would act some seconds later, unasked; one after they came
// back is the user's first press on a button that looks ready.
bool SetupWindow::pressWaits(form::CommandButton& button) {
    if (!transfer_.running()) {
        return false;
    }
    if (buttonsBack_ && heldPress_ == nullptr) {
        heldPress_ = &button;
    }
    return true;
}

// Without a driver the controller sequence would only fail port access after port access, and
// the Keyboard panel would end saying "Disable" about a keyboard nobody touched. Opening an open
// driver changes nothing; one that failed at start-up, or whose helper has gone since, gets
// another try.
bool SetupWindow::driverReady() {
    if (stack_.ports().OpenPortDriver()) {
        driverOpened_ = true;
        return true;
    }
    if (const std::string why = driver_.failureMessage(); !why.empty()) {
        messages_.showMessage(why);
    }
    return false;
}

void SetupWindow::tellEnding(TransferKind kind, const reader::TransferOutcome& outcome) {
    // The stand-in ran the transfer's tail, which the steps here could not.
    if (driver_.handedBackBy() == link::HandedBackBy::kStandIn) {
        form_.StatusBar.ShowKeyboardStatus(panels::kEnable);
        form_.StatusBar.ShowMouseStatus(panels::kEnable);
    }
    if (const std::string text = TransferEndingMessage(kind, outcome, driver_); !text.empty()) {
        messages_.showMessage(text);
    }
}

void SetupWindow::shutDown() {
    closing_ = true;
    DisableAllBtn();
    // Opening again would ask for the administrator's password a second time.
    if (driverOpened_) {
        link::RestorePcKeyboard(stack_.ports());
    }
    driver_.close();
    ended_ = true;
    if (endedHandler_) {
        endedHandler_();
    }
}

}  // namespace talverk::editor
