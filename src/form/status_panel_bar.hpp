#pragma once

#include <string>
#include <string_view>

#include "form/control.hpp"
#include "panels/status_panels.hpp"

namespace talverk::form {

// The status bar: fixed label panels beside the four value panels that every operation reports
// through.
class StatusPanelBar final : public Control, public panels::StatusPanels {
  public:
    using Control::Control;

    const std::string& status() const { return status_; }
    const std::string& fileName() const { return fileName_; }
    // The whole path of the file the Filename panel names; empty while it names none.
    const std::string& filePath() const { return filePath_; }
    const std::string& keyboardStatus() const { return keyboardStatus_; }
    const std::string& mouseStatus() const { return mouseStatus_; }

    void ShowStatus(std::string_view text) override { show(status_, text); }
    void ShowFileName(std::string_view text) override { ShowFile(text, {}); }
    // The Filename panel naming a chosen file by `name`, the shown part of `path`.
    void ShowFile(std::string_view name, std::string_view path);
    void ShowKeyboardStatus(std::string_view text) override { show(keyboardStatus_, text); }
    void ShowMouseStatus(std::string_view text) override { show(mouseStatus_, text); }

  private:
    void show(std::string& panel, std::string_view text);

    std::string status_;
    std::string fileName_;
    std::string filePath_;
    std::string keyboardStatus_;
    std::string mouseStatus_;
};

}  // namespace talverk::form
