#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "panels/status_panels.hpp"

namespace talverk::cli {

// The window's status panels as lines on a stream ("Status: Downloading...."), written as the
// panels change, so a technician can follow a transfer. Clearing a panel prints nothing.
class ConsoleStatusPanels final : public panels::StatusPanels {
  public:
    explicit ConsoleStatusPanels(std::ostream& stream) : stream_(stream) {}

    // From now on the panels only keep their texts.
    void silence() { silent_ = true; }

    void ShowStatus(std::string_view text) override;
    void ShowFileName(std::string_view text) override;
    void ShowKeyboardStatus(std::string_view text) override;
    void ShowMouseStatus(std::string_view text) override;

  private:
    void show(std::string_view label, std::string& panel, std::string_view text);

    std::ostream& stream_;
    bool silent_ = false;
    std::string status_;
    std::string fileName_;
    std::string keyboard_;
    std::string mouse_;
};

}  // namespace talverk::cli
