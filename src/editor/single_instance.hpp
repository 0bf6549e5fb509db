#pragma once

#include <filesystem>

#include "link/controller_lock.hpp"

namespace talverk::editor {

// The window runs once per machine: it holds the controller lock for its whole life, which also
// keeps the command line's transfers away while it runs. Made before the window is shown.
class SingleInstance {
  public:
    explicit SingleInstance(const std::filesystem::path& lockPath = link::kControllerLockPath)
        : lock_(lockPath) {}

    // Then the new instance ends at once, showing neither window nor message. A lock that cannot
    // be taken at all tells nothing about other instances and does not stop the window.
    bool anotherRuns() const {
        return lock_.state() == link::ControllerLock::State::kHeldElsewhere;
    }

  private:
    link::ControllerLock lock_;
};

}  // namespace talverk::editor
