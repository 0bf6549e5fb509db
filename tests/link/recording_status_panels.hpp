/*
 * Replaces the real panels in tests by storing each text instead of showing it. Each panel has its
 * own list, so the order of texts is known within a panel but not between two panels.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panels/status_panels.hpp"

namespace talverk::link::fakes {

// Every text each panel was given, in order.
class RecordingStatusPanels final : public panels::StatusPanels {
  public:
    std::vector<std::string> status;
    std::vector<std::string> fileName;
    std::vector<std::string> keyboard;
    std::vector<std::string> mouse;

    void ShowStatus(std::string_view text) override { status.emplace_back(text); }
    void ShowFileName(std::string_view text) override { fileName.emplace_back(text); }
    void ShowKeyboardStatus(std::string_view text) override { keyboard.emplace_back(text); }
    void ShowMouseStatus(std::string_view text) override { mouse.emplace_back(text); }
};

}  // namespace talverk::link::fakes
