#pragma once

#include <string_view>

namespace talverk::sys {

// As WriteFully on a socket whose peer may have gone away: that fails the send instead of raising
// SIGPIPE. False with errno set.
bool SendFully(int socket, std::string_view text);

}  // namespace talverk::sys
