#!/usr/bin/env bash
# Runs a command with a throw-away 64-bit Wine prefix: created once (about
# 7 s), kept warm for every Windows program the command starts, and removed
# with its wineserver afterwards. Headless: no display, no Mono or Gecko.
#   scripts/with-wine.sh ctest --test-dir build/windows
set -euo pipefail

wineserver=/usr/lib/wine/wineserver
if [[ ! -x /usr/lib/wine/wine64 || ! -x $wineserver ]]; then
  echo "with-wine.sh: wine64 is not installed (scripts/build-windows.sh installs it)" >&2
  exit 2
fi

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/orvella-wine.XXXXXX")
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" ORVELLA_WINE_PREFIX=1
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# The prefix is complete once its wineserver has written the registry and gone.
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
"$wineserver" -w
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "with-wine.sh: Wine could not create its prefix" >&2
  exit 1
fi

# A lasting wineserver keeps Wine's own services running between programs,
# so each start is quick. They are started here, holding no pipe of the
# caller's: a service that inherited a test's output would keep it open.
"$wineserver" -p
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
status=0
"$@" || status=$?
exit "$status"
