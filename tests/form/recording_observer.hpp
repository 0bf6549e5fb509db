#pragma once

#include <utility>
#include <vector>

#include "form/control.hpp"
#include "form/form_observer.hpp"

namespace talverk::form::fakes {

// Every change the view was told of, in order.
class RecordingObserver final : public FormObserver {
  public:
    std::vector<std::pair<const Control*, Property>> changes;

    void controlChanged(const Control& control, Property property) override {
        changes.emplace_back(&control, property);
    }
};

}  // namespace talverk::form::fakes
