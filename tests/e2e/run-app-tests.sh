#!/usr/bin/env bash
# Runs the real-app tests: a private D-Bus session, Xvfb, WebKitWebDriver on a
# free port and the built `orvella` binary.
#
#   tests/e2e/run-app-tests.sh [build dir]        (default: ./build)
#
# Needs: dbus-run-session, xvfb-run, WebKitWebDriver (webkit2gtk-driver), node.
# Screenshots go to <build dir>/e2e/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [[ "${1:-}" != "--inside-session" ]]; then
  build_dir=$(cd "${1:-$repo/build}" && pwd)
  export ORVELLA_APP="$build_dir/src/orvella"
  export ORVELLA_E2E_OUT="$build_dir/e2e"
  if [[ ! -x "$ORVELLA_APP" ]]; then
    echo "run-app-tests: no app at $ORVELLA_APP; build it first (cmake --build $build_dir)" >&2
    exit 1
  fi
  if [[ ! -f "$here/node_modules/.package-lock.json" ]]; then
    (cd "$here" && npm ci --no-audit --no-fund)
  fi
  mkdir -p "$ORVELLA_E2E_OUT"
  work=$(mktemp -d /tmp/orvella-e2e.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  # A private profile: the tests never see or touch the user's own data.
  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # The system browser cannot run here: a stand-in xdg-open records each URL.
  export ORVELLA_E2E_OPENED="$work/opened-urls.txt"
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s\n' "$1" >>"$ORVELLA_E2E_OPENED"
OPENER
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
  status=0
  dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside-session || status=$?
  exit "$status"
fi

# Inside the private bus and X server.
port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();});')
WebKitWebDriver --port="$port" --host=127.0.0.1 >"$ORVELLA_E2E_OUT/webdriver.log" 2>&1 &
driver=$!
trap 'kill "$driver" 2>/dev/null; wait "$driver" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
export ORVELLA_WEBDRIVER_URL="http://127.0.0.1:$port"
cd "$here"
node --test --test-concurrency=1 ./*.test.mjs
