#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "sys/unique_fd.hpp"

namespace talverk::testing_support {

// Both ends of a new pipe, binary on Windows; neither is valid when the system made none.
struct PipeEnds {
    sys::UniqueFd readEnd;
    sys::UniqueFd writeEnd;
};

inline PipeEnds OpenPipe() {
    int ends[2] = {-1, -1};
#ifdef _WIN32
    const int made = ::_pipe(ends, 4096, _O_BINARY);
#else
    const int made = ::pipe(ends);
#endif
    if (made != 0) {
        return {};
    }
    return {sys::UniqueFd(ends[0]), sys::UniqueFd(ends[1])};
}

}  // namespace talverk::testing_support
