#!/usr/bin/env bash
# Builds everything but the benchmarks with AddressSanitizer, UndefinedBehaviorSanitizer and the
# standard library's bounds checks, and runs every test; then builds the Release tree, the Debian
# package from it and checks it; last cross-builds the core, talverk-cli and their tests for Windows
# and runs those tests under wine. Ends with the time each stage took.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/build-steps.bash

TALVERK_STAGE_TIMES=$(mktemp)
export TALVERK_STAGE_TIMES
PrintStageTimes() {
    echo "Stage times:"
    awk -F'\t' '{ printf "  %-22s %3d:%02d\n", $1, $2 / 60, $2 % 60; total += $2 }
                END { printf "  %-22s %3d:%02d\n", "total", total / 60, total % 60 }' "$TALVERK_STAGE_TIMES"
    rm -f "$TALVERK_STAGE_TIMES"
}
trap PrintStageTimes EXIT

BuildSanitized() {
    configure build -DSANITIZERS="address;undefined" -DBUILD_TESTING=ON -DTALVERK_BUILD_BENCH=OFF >/dev/null
    cmake --build build -j"$(nproc)"
}

stage dependencies scripts/install-deps
stage "sanitizer build" BuildSanitized
stage "sanitizer tests" ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/check-package
scripts/windows-build
