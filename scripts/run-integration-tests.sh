#!/usr/bin/env bash
# Runs the UI data core against the real host commands (orvella-bridge) and
# the local CCP simulator, inside a private D-Bus session with a throwaway
# gnome-keyring. Builds nothing: needs `npm ci` in ui/ and a host build.
#   scripts/run-integration-tests.sh [path/to/orvella-bridge] [vitest args...]
# The bridge path may also come from ORVELLA_BRIDGE. ORVELLA_SIM_PORT_BASE
# (default 18410) moves the simulator's ports; 127.0.0.1:8765 must be free.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

bridge=${ORVELLA_BRIDGE:-}
if (($# > 0)) && [[ $1 != -* ]]; then
  bridge=$1
  shift
fi
if [[ -z $bridge ]]; then
  echo "usage: $0 <path/to/orvella-bridge> [vitest args...]  (or set ORVELLA_BRIDGE)" >&2
  exit 2
fi
if [[ ! -x $bridge ]]; then
  echo "$0: $bridge is not an executable orvella-bridge (build the host first)" >&2
  exit 2
fi
bridge=$(cd "$(dirname "$bridge")" && pwd)/$(basename "$bridge")

vitest="$root/ui/node_modules/.bin/vitest"
if [[ ! -x $vitest ]]; then
  echo "$0: $vitest is missing (run npm ci in ui/ first)" >&2
  exit 2
fi

cd "$root/ui"
ORVELLA_BRIDGE="$bridge" exec "$root/scripts/with-keyring.sh" \
  "$vitest" run --config integration/vitest.config.ts "$@"
