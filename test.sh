#!/usr/bin/env bash
# Builds everything but the benchmarks with AddressSanitizer, UndefinedBehaviorSanitizer and the
# standard library's bounds checks, and runs every test; then holds the Ansible collection against
# ansible-test and ansible-lint; builds the Release tree, the Debian package from it and checks it;
# builds, once per machine, the QEMU whose keyboard is the reader, and boots Linux under QEMU to run
# the transfers against its own drivers; makes the boot stick's image and boots it under QEMU; last
# cross-builds the core, talverk-cli and their tests for Windows and runs those tests under wine.
# Ends with the time each stage took.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/build-steps.bash

TALVERK_STAGE_TIMES=$(mktemp)
export TALVERK_STAGE_TIMES
PrintStageTimes() {
    echo "Stage times (wall, processor) on $(nproc) cores:"
    awk -F'\t' 'function Time(s) { return sprintf("%3d:%02d", s / 60, s % 60) }
                { printf "  %-22s %s %s\n", $1, Time($2), Time($3); wall += $2; cpu += $3 }
                END { printf "  %-22s %s %s\n", "total", Time(wall), Time(cpu) }' "$TALVERK_STAGE_TIMES"
    rm -f "$TALVERK_STAGE_TIMES"
}
trap PrintStageTimes EXIT

# Unoptimised with line tables only: a third of the compile time of -O2 -g, the sanitizers see the
# same faults, their reports keep file and line, and assert() is on.
BuildSanitized() {
    configure build -DSANITIZERS="address;undefined" -DBUILD_TESTING=ON -DTALVERK_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" >/dev/null
    cmake --build build -j"$(nproc)"
}

stage dependencies scripts/install-deps
stage "sanitizer build" BuildSanitized
stage "sanitizer tests" ctest --test-dir build --output-on-failure -j"$(nproc)"
stage "collection check" scripts/check-collection
scripts/check-package
stage "reader QEMU" tests/vm/reader-qemu/build-qemu
stage "VM scenarios" scripts/vm-test build-release
stage "stick image" scripts/build-stick build-release
stage "stick scenarios" scripts/stick-test build-release
scripts/windows-build
