#pragma once

#include <span>
#include <vector>

#include "form/form_observer.hpp"

namespace talverk::form {

class Control;

// What the controls of one window share: the list of them, the one focus owner, and the view
// that mirrors them.
class Form {
  public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Every control in the order it was made.
    std::span<Control* const> controls() const { return controls_; }
    // nullptr while no control has the focus.
    const Control* focusOwner() const { return focus_; }
    // nullptr detaches the view.
    void setObserver(FormObserver* observer) { observer_ = observer; }

  private:
    friend class Control;

    void add(Control& control) { controls_.push_back(&control); }
    void notify(const Control& control, Property property) const;
    void giveFocus(Control& control);
    void dropFocus(Control& control);

    std::vector<Control*> controls_;
    Control* focus_ = nullptr;
    FormObserver* observer_ = nullptr;
};

}  // namespace talverk::form
