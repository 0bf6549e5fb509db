/*
 * Gives PutFully a send whose MSG_NOSIGNAL turns a closed peer into EPIPE.
 */
#include "sys/posix/send_fully.hpp"

#include <sys/socket.h>

#include "sys/put_fully.hpp"

namespace talverk::sys {

bool SendFully(int socket, std::string_view text) {
    return PutFully(text.data(), text.size(), [socket](const char* data, std::size_t size) {
        return ::send(socket, data, size, MSG_NOSIGNAL);
    });
}

}  // namespace talverk::sys
