#!/usr/bin/env bash
# Builds the window and starts it on the simulated reader.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/build-steps.bash

scripts/install-deps --window
# Without the tests and benchmarks, which need packages the window does not.
configure build -DBUILD_TESTING=OFF -DTALVERK_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target talverk-setup-sim
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    # Without a desktop the window runs on a virtual display (Debian package xvfb).
    echo "No display: starting talverk-setup-sim under xvfb-run." >&2
    exec xvfb-run -a build/bin/talverk-setup-sim
fi
exec build/bin/talverk-setup-sim
