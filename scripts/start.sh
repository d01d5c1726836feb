#!/usr/bin/env bash
# Builds ORVELLA against CCP's real services and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DORVELLA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec ./build/release/src/orvella "$@"
