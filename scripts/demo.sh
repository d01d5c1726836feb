#!/usr/bin/env bash
# Starts the local CCP simulator and ORVELLA built against it, so a newcomer can
# sign in a fixture pilot without a CCP account. Stops the simulator on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

sim_log=$(mktemp -t orvella-sim.XXXXXX)
node tools/ccp-sim/server.mjs >"$sim_log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$sim_log"' EXIT

cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DORVELLA_BUILD_TESTS=OFF \
  -DORVELLA_ESI_BASE_URL=http://127.0.0.1:18410 \
  -DORVELLA_SSO_BASE_URL=http://127.0.0.1:18411 \
  -DORVELLA_ZKILL_BASE_URL=http://127.0.0.1:18412 \
  -DORVELLA_IMAGE_BASE_URL=http://127.0.0.1:18413 \
  -DORVELLA_SSO_CLIENT_ID=0a1b2c3d4e5f60718293a4b5c6d7e8f9 >/dev/null
cmake --build build/demo -j"$(nproc)"

if ! kill -0 "$sim_pid" 2>/dev/null; then
  echo "The CCP simulator did not start:" >&2
  cat "$sim_log" >&2
  exit 1
fi
echo "CCP simulator running: $(head -n 1 "$sim_log")"
echo "In ORVELLA open SETTINGS and press CONNECT EVE CHARACTER; the simulator signs in Aura Vesper."
./build/demo/src/orvella "$@"
