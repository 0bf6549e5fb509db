#pragma once

#include <string>
#include <system_error>

namespace talverk::sys {

// An errno value in words.
inline std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

}  // namespace talverk::sys
