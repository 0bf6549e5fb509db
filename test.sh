#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and the standard library's
# bounds checks, and runs every test; then builds the Debian package and checks it, and last
# cross-builds the core, talverk-cli and their tests for Windows and runs those tests under wine.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake -S . -B build -DSANITIZERS="address;undefined" -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/check-package
scripts/windows-build
