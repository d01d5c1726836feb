#!/usr/bin/env bash
# Runs one Windows program under 64-bit Wine, headless, in the prefix that
# scripts/with-wine.sh prepared (ctest uses this as the cross-compiling
# emulator). Never touches a prefix of the user's own.
set -euo pipefail
if [[ -z ${WINEPREFIX:-} || ! -f ${WINEPREFIX}/system.reg ]]; then
  echo "wine-run.sh: run through scripts/with-wine.sh, which prepares a throw-away Wine prefix" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
