#pragma once

#include <cstdio>
#include <cstdlib>

namespace talverk::fuzzing {

// A broken property is a finding: the fuzzer keeps the input that broke it.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace talverk::fuzzing
