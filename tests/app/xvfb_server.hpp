#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace talverk::app::fakes {

// An X server of the test's own: Xvfb on a display it picks itself among the free ones, reachable
// only through its local socket, ended with the object. `options` go to Xvfb as well.
class XvfbServer {
  public:
    explicit XvfbServer(std::vector<std::string> options = {});
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // ":N", or empty when the server did not come up.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace talverk::app::fakes
