#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talverk::ports {

// A client's end of the line protocol with one port helper. Ending the connection tells the helper
// to finish; the destructor waits until it has.
class HelperConnection {
  public:
    virtual ~HelperConnection() = default;

    // One request line, without its newline; false when the helper has gone.
    virtual bool send(std::string_view line) = 0;
    // The next response line, without its newline; empty when the helper has gone.
    virtual std::optional<std::string> receive() = 0;
    // Once send or receive failed: why the helper went away or never came, in words for the user.
    virtual std::string whyGone() = 0;
    // Without waiting: whether the helper is known to have gone, as one that ended while nobody
    // asked it anything.
    virtual bool gone() = 0;
};

// Starts a helper and connects to it. A helper that cannot be started gives a connection that has
// gone already.
using HelperStarter = std::function<std::unique_ptr<HelperConnection>()>;

}  // namespace talverk::ports
