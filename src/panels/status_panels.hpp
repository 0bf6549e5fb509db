#pragma once

#include <string_view>

namespace talverk::panels {

// The Keyboard and Mouse panels' words.
inline constexpr std::string_view kEnable = "Enable";
inline constexpr std::string_view kDisable = "Disable";

// The four value panels of the window's status bar; each call replaces its panel's whole text.
class StatusPanels {
  public:
    virtual ~StatusPanels() = default;

    virtual void ShowStatus(std::string_view text) = 0;
    virtual void ShowFileName(std::string_view text) = 0;
    virtual void ShowKeyboardStatus(std::string_view text) = 0;
    virtual void ShowMouseStatus(std::string_view text) = 0;
};

// For callers whose panels nobody watches: the steps' results tell them how things went.
class NoPanels final : public StatusPanels {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowFileName(std::string_view) override {}
    void ShowKeyboardStatus(std::string_view) override {}
    void ShowMouseStatus(std::string_view) override {}
};

}  // namespace talverk::panels
