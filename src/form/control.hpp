#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/control_row.hpp"
#include "form/form.hpp"
#include "form/form_observer.hpp"

namespace talverk::form {

// State every control of the window has. A change of state is told to the form's view; only the
// kinds with a value have a change handler, and it runs only when the value really changes, be
// the change a user's or made by code.
class Control {
  public:
    using Handler = std::function<void()>;

    Control(Form& form, const ControlRow& row);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const ControlRow& row() const { return row_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view caption);
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string_view toolTip);

    bool enabled() const { return enabled_; }
    // A control that is disabled loses the focus.
    void setEnabled(bool enabled);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool tabStop);

    bool hasFocus() const { return form_.focusOwner() == this; }
    // Only an enabled control of a kind that can take the focus takes it.
    void setFocus();

  protected:
    void notify(Property property) const { form_.notify(*this, property); }
    static void Run(const Handler& handler) {
        if (handler) {
            handler();
        }
    }

  private:
    friend class Form;

    // Runs once the control has become the focus owner, and once it no longer is.
    virtual void focusGained() {}
    virtual void focusLost() {}

    Form& form_;
    const ControlRow& row_;
    std::string caption_;
    std::string toolTip_;
    bool enabled_ = true;
    bool tabStop_;
};

// Labels and frames have no state beyond the common one.
using Label = Control;
using Frame = Control;

}  // namespace talverk::form
