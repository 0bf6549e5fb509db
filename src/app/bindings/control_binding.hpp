#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

#include "form/control.hpp"
#include "form/form_observer.hpp"

namespace talverk::app {

// How the window shows one control of the form: the widget made for it, named as the control
// (see ControlObjectName) and for a screen reader (see form::ControlName), in its font and colour;
// each property of the model mirrored into the widget; and the user's actions on the widget handed
// to the model. One kind of binding per kind of control. The widget belongs to its Qt parent; the
// binding must not outlive it.
class ControlBinding {
  public:
    virtual ~ControlBinding() = default;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    QWidget& widget() const { return widget_; }
    // The widget that holds the keyboard focus for the control.
    virtual QWidget& focusWidget() const { return widget_; }

    // Shows one property of the model. The widget's signals are blocked meanwhile, so the widget
    // never takes what it is shown for a user's action.
    void mirror(form::Property property);

  protected:
    ControlBinding(const form::Control& control, QWidget& widget);

  private:
    // The properties only some kinds have; enabled state and focus every binding shows alike.
    virtual void showValue() {}
    virtual void showText() {}
    virtual void showSelection() {}
    virtual void showItems() {}
    virtual void showCaption() {}
    // The model's tool tip as the widget shows it.
    virtual QString toolTipShown(QString toolTip) const { return toolTip; }

    void showFocus();

    const form::Control& control_;
    QWidget& widget_;
};

// A binding with its model control and its widget as what they are.
template <class Model, class Widget>
class KindBinding : public ControlBinding {
  protected:
    KindBinding(Model& model, Widget& widget)
        : ControlBinding(model, widget), model_(model), view_(widget) {}

    Model& model() const { return model_; }
    Widget& view() const { return view_; }

    // Runs `slot` on each of the widget's `signal` for as long as the binding lives, however the
    // binding and the widget end.
    template <class Signal, class Slot>
    void connect(Signal signal, Slot slot) {
        QObject::connect(&view_, signal, &connections_, std::move(slot));
    }

    // The user's change: the widget's `signal` hands its value to the model's `set`, then the
    // widget shows what the model kept, whose handler has the last word.
    template <class Signal, class Set>
    void forwardValue(Signal signal, Set set) {
        connect(signal, [this, set](auto value) {
            std::invoke(set, model_, value);
            mirror(form::Property::kValue);
        });
    }

  private:
    Model& model_;
    Widget& view_;
    QObject connections_;
};

}  // namespace talverk::app
