#pragma once

#include <string>
#include <string_view>

#include "panels/status_panels.hpp"

namespace talverk::reader {

// The panels as a transfer writes to them: every text is passed on unchanged, and the trail keeps
// the last thing the transfer itself said in the Status panel, for its outcome's message. It
// judges nothing: the steps' results do.
class StatusTrail final : public panels::StatusPanels {
  public:
    explicit StatusTrail(panels::StatusPanels& panels) : panels_(panels) {}

    void ShowStatus(std::string_view text) override;
    void ShowFileName(std::string_view text) override { panels_.ShowFileName(text); }
    void ShowKeyboardStatus(std::string_view text) override { panels_.ShowKeyboardStatus(text); }
    void ShowMouseStatus(std::string_view text) override { panels_.ShowMouseStatus(text); }

    // Starts the trail of a new transfer.
    void clear() { last_.clear(); }
    // The last Status message since clear(); empty when there was none.
    const std::string& last() const { return last_; }

  private:
    panels::StatusPanels& panels_;
    std::string last_;
};

}  // namespace talverk::reader
