#pragma once

#include "link/port_driver.hpp"

namespace talverk::link {

// Exclusive use of the controller for as long as this lives, when it could be had.
class ExclusiveUse {
  public:
    explicit ExclusiveUse(PortDriver& driver) : driver_(driver), held_(driver.beginExclusive()) {}
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;
    ~ExclusiveUse() {
        if (held_) {
            driver_.endExclusive();
        }
    }

    bool held() const { return held_; }

  private:
    PortDriver& driver_;
    bool held_;
};

}  // namespace talverk::link
