#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "link/status_panels.hpp"

namespace talverk::reader {

// The panels as a transfer writes to them: every text is passed on unchanged, and the trail keeps
// what the transfer itself said in the Status panel, for its outcome.
class StatusTrail final : public link::StatusPanels {
  public:
    explicit StatusTrail(link::StatusPanels& panels) : panels_(panels) {}

    void ShowStatus(std::string_view text) override;
    void ShowFileName(std::string_view text) override { panels_.ShowFileName(text); }
    void ShowKeyboardStatus(std::string_view text) override { panels_.ShowKeyboardStatus(text); }
    void ShowMouseStatus(std::string_view text) override { panels_.ShowMouseStatus(text); }

    // Starts the trail of a new transfer.
    void clear();
    // The last Status message since clear(); empty when there was none.
    const std::string& last() const { return last_; }
    // Marks the message shown last as the one that should end the transfer.
    void markLast() { marked_ = shown_; }
    // The marked message is still the last one: nothing was said after it.
    bool markedIsLast() const { return marked_ == shown_; }

  private:
    link::StatusPanels& panels_;
    std::string last_;
    std::size_t shown_ = 0;
    std::optional<std::size_t> marked_;
};

}  // namespace talverk::reader
