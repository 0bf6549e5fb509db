#pragma once

#include <span>
#include <string_view>

#include "form/control.hpp"

namespace talverk::form {

// The tab control: one page shown at a time, the first at the start.
class TabStrip final : public Control {
  public:
    TabStrip(Form& form, const ControlRow& row, std::span<const std::string_view> tabCaptions);

    std::span<const std::string_view> tabCaptions() const { return tabCaptions_; }
    int currentTab() const { return currentTab_; }
    // A click on a tab and a page chosen by code alike; false, and no change, for a page the
    // strip does not have.
    bool setCurrentTab(int tab);
    void onChange(Handler handler) { changeHandler_ = std::move(handler); }

    // A mouse button let go over the strip, whether or not it changed the page.
    void mouseButtonReleased();
    void onMouseButton(Handler handler) { mouseHandler_ = std::move(handler); }

  private:
    std::span<const std::string_view> tabCaptions_;
    int currentTab_ = 0;
    Handler changeHandler_;
    Handler mouseHandler_;
};

}  // namespace talverk::form
