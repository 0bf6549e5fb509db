#!/usr/bin/env bash
# Builds the programs and shows the factory settings through the command-line companion.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target talverk-cli
file="$(mktemp -d)/factory.bin"
build/bin/talverk-cli default "$file"
build/bin/talverk-cli show "$file"
