#pragma once

#include <functional>

#include "editor/file_chooser.hpp"
#include "editor/message_box.hpp"
#include "editor/settings_editor.hpp"
#include "editor/transfer_ending.hpp"
#include "events/event_pump.hpp"
#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "link/port_driver.hpp"
#include "reader/eeprom_transfer.hpp"
#include "reader/transfer_outcome.hpp"
#include "reader/transfer_stack.hpp"
#include "reader/transfer_window.hpp"

namespace talverk::editor {

// The utility's window without a toolkit: the editor, the six command buttons and the program's
// life from start-up to shutdown. A view mirrors `form()` and hands user actions to it. Driver,
// pump and dialogs must outlive it.
class SetupWindow final : public reader::TransferWindow {
  public:
    SetupWindow(link::PortDriver& driver, events::EventPump& pump, FileChooser& files,
                MessageBox& messages);
    SetupWindow(const SetupWindow&) = delete;
    SetupWindow& operator=(const SetupWindow&) = delete;

    // Fills the window, opens the port driver and shows the factory settings.
    void StartUp();
    // The close box; "Close Application" does the same. During a transfer the request waits until
    // the keyboard and mouse are handed back. The shutdown disables the command buttons, hands the
    // PC keyboard back when the driver opened at start-up or for a transfer, closes the driver,
    // then tells `onEnded`.
    void requestClose();
    void onEnded(std::function<void()> handler) { endedHandler_ = std::move(handler); }
    bool ended() const { return ended_; }

    form::MainForm& form() { return form_; }
    image::ConfigImage& image() { return image_; }
    SettingsEditor& editor() { return editor_; }
    events::EventPump& pump() { return pump_; }
    const reader::EepromTransfer& transfer() const { return transfer_; }

    void DisableAllBtn() override;
    void EnableAllBtn() override;
    void ShowConfigImage() override { editor_.ShowConfigImage(); }
    void PreWriteConsistency() override { editor_.PreWriteConsistency(); }
    void ControlsToImage() override { editor_.ControlsToImage(); }

  private:
    void defaultSetting();
    void loadFromFile();
    void saveToFile();
    // A close held meanwhile runs once it is over, else a press held meanwhile.
    void transfer(TransferKind kind);
    // True when a transfer runs, so that `button`'s press must not act now: once the transfer has
    // given the buttons back it is held, to act when the transfer has ended, else it is ignored.
    bool pressWaits(form::CommandButton& button);
    // Opens the driver unless it is open; false, with "Program error." and the driver's reason in
    // a message box, when it cannot be opened.
    bool driverReady();
    // What the panels and a message box say beyond the transfer's own steps.
    void tellEnding(TransferKind kind, const reader::TransferOutcome& outcome);
    void shutDown();

    link::PortDriver& driver_;
    events::EventPump& pump_;
    FileChooser& files_;
    MessageBox& messages_;
    form::MainForm form_;
    image::ConfigImage image_{};
    image::ConfigImage defaultImage_{};
    SettingsEditor editor_;
    reader::TransferStack stack_;
    reader::EepromTransfer transfer_;
    bool driverOpened_ = false;
    // The transfer running has given the buttons back; its keyboard reset still holds the line.
    bool buttonsBack_ = false;
    form::CommandButton* heldPress_ = nullptr;
    bool closeHeld_ = false;
    bool closing_ = false;
    bool ended_ = false;
    std::function<void()> endedHandler_;
};

}  // namespace talverk::editor
