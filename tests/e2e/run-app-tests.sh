#!/usr/bin/env bash
# Runs the real-app tests: a private D-Bus session with its own unlocked
# gnome-keyring, Xvfb, the local CCP simulator (tools/ccp-sim) on its default
# ports, WebKitWebDriver on a free port and the built `orvella` binary. Each
# file runs on its own under a time limit, with a WebKitWebDriver of its own,
# and nothing it started outlives it (see the loop at the end).
#
#   tests/e2e/run-app-tests.sh [build dir] [test file...]   (default: ./build, every *.test.mjs)
# (tests/e2e/package/ runs only from scripts/test-package.sh, against the installed package)
#
# The sign-in flows need the app built against the simulator (ESI 127.0.0.1:18410,
# SSO :18411, zKillboard :18412, images :18413, client ID 0a1b2c3d4e5f60718293a4b5c6d7e8f9),
# as scripts/test.sh builds build/test; otherwise only the other tests run.
# Ports 18410-18419 and 127.0.0.1:8765 must be free; one run at a time.
# Needs: dbus-run-session, gnome-keyring-daemon, xvfb-run, WebKitWebDriver
# (webkit2gtk-driver), ImageMagick's convert, node. Output (screenshots, logs) goes to <build dir>/e2e/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [[ "${1:-}" != "--inside-session" ]]; then
  build_dir=$(cd "${1:-$repo/build}" && pwd)
  shift || true
  # ORVELLA_APP may name another binary built from that tree (the installed package's).
  export ORVELLA_APP="${ORVELLA_APP:-$build_dir/src/orvella}"
  export ORVELLA_E2E_OUT="${ORVELLA_E2E_OUT:-$build_dir/e2e}"
  if [[ ! -x "$ORVELLA_APP" ]]; then
    echo "run-app-tests: no app at $ORVELLA_APP; build it first (cmake --build $build_dir)" >&2
    exit 1
  fi
  # Flows through sign-in need an app built against the simulator; with CCP's
  # real services configured they are left out (nothing may reach the internet).
  # ORVELLA_E2E_WITH_SIM=0 leaves the simulator out (tests that reach no CCP service).
  export ORVELLA_E2E_WITH_SIM="${ORVELLA_E2E_WITH_SIM:-1}"
  for setting in ESI_BASE_URL=http://127.0.0.1:18410 SSO_BASE_URL=http://127.0.0.1:18411 \
      ZKILL_BASE_URL=http://127.0.0.1:18412 IMAGE_BASE_URL=http://127.0.0.1:18413 \
      SSO_CLIENT_ID=0a1b2c3d4e5f60718293a4b5c6d7e8f9; do
    if ! grep -qx "ORVELLA_${setting%%=*}:STRING=${setting#*=}" "$build_dir/CMakeCache.txt" 2>/dev/null; then
      echo "run-app-tests: $build_dir is not configured against the CCP simulator (ORVELLA_$setting);" \
        "the tests marked 'needs: ccp-sim' are skipped (configure as scripts/test.sh does)." >&2
      ORVELLA_E2E_WITH_SIM=0
      break
    fi
  done
  for tool in dbus-run-session dbus-send gnome-keyring-daemon xvfb-run WebKitWebDriver convert node; do
    command -v "$tool" >/dev/null || { echo "run-app-tests: $tool is not installed (see scripts/install-deps.sh)" >&2; exit 127; }
  done
  if [[ ! -f "$here/node_modules/.package-lock.json" ]]; then
    (cd "$here" && npm ci --no-audit --no-fund)
  fi
  rm -rf "$ORVELLA_E2E_OUT"
  mkdir -p "$ORVELLA_E2E_OUT/screenshots"
  work=$(mktemp -d /tmp/orvella-e2e.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  export ORVELLA_E2E_WORK="$work"
  # A private profile: the tests never see or touch the user's own data or keyring.
  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Everything stays on this machine.
  export no_proxy='*' NO_PROXY='*'
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

  # The system browser cannot run here. The stand-in xdg-open records each URL
  # and, for the simulator's SSO pages, acts like a browser whose pilot
  # consents: it reads the redirect and calls the app's loopback return.
  # A test switches its behaviour by writing the mode file:
  #   follow (default)  hand the return over unchanged
  #   tamper-state      alter one character of `state` first
  #   record            only record the URL
  export ORVELLA_E2E_OPENED="$work/opened-urls.txt"
  export ORVELLA_E2E_OPENER_MODE="$work/opener-mode"
  export ORVELLA_E2E_SSO_URL="http://127.0.0.1:18411"
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<'OPENER'
#!/usr/bin/env node
// Stand-in for the system browser (see run-app-tests.sh).
const { appendFileSync, readFileSync } = require('node:fs');
const { request } = require('node:http');

const url = process.argv[2] ?? '';
// The mode is read before the URL is recorded: once a test sees the URL, it
// may set the mode for the next one.
let mode = 'follow';
try { mode = readFileSync(process.env.ORVELLA_E2E_OPENER_MODE, 'utf8').trim() || mode; } catch {}
appendFileSync(process.env.ORVELLA_E2E_OPENED, `${url}\n`);
if (!url.startsWith(`${process.env.ORVELLA_E2E_SSO_URL}/`) || mode === 'record') process.exit(0);

// One GET without following redirects, as a browser's first hop; resolves with the Location.
const get = (target) => new Promise((resolve, reject) => {
  const req = request(target, { timeout: 10000 }, (res) => {
    res.resume();
    res.on('end', () => resolve(res.headers.location));
  });
  req.on('timeout', () => req.destroy(new Error(`no answer from ${new URL(target).origin}`)));
  req.on('error', reject);
  req.end();
});

(async () => {
  const location = await get(url);
  if (!location) throw new Error('the sign-in page did not redirect');
  const back = new URL(location);
  if (mode === 'tamper-state') {
    const state = back.searchParams.get('state') ?? '';
    back.searchParams.set('state', (state[0] === 'A' ? 'B' : 'A') + state.slice(1));
  }
  await get(back.href);
})().catch((error) => {
  process.stderr.write(`xdg-open stand-in: ${error.message}\n`);
  process.exit(1);
});
OPENER
  chmod +x "$work/bin/xdg-open"

  # WebKitWebDriver starts this launcher; it keeps the app's own stdout and
  # stderr, which the tests search for secrets.
  export ORVELLA_E2E_APP_STDOUT="$ORVELLA_E2E_OUT/app-stdout.log" ORVELLA_E2E_APP_STDERR="$ORVELLA_E2E_OUT/app-stderr.log"
  cat >"$work/bin/orvella-under-test" <<'LAUNCHER'
#!/bin/sh
exec "$ORVELLA_APP" "$@" >>"$ORVELLA_E2E_APP_STDOUT" 2>>"$ORVELLA_E2E_APP_STDERR"
LAUNCHER
  chmod +x "$work/bin/orvella-under-test"
  export ORVELLA_E2E_LAUNCHER="$work/bin/orvella-under-test"
  export PATH="$work/bin:$PATH"

  status=0
  dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside-session "$@" || status=$?
  exit "$status"
fi
shift

# Inside the private bus and X server.
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

# The keyring ends with the private bus.
"$repo/scripts/unlock-keyring.sh"

# The CCP simulator prints one JSON line once every port is open.
sim_out="$ORVELLA_E2E_WORK/ccp-sim.json"
: >"$ORVELLA_E2E_OUT/ccp-sim.log"
if [[ "$ORVELLA_E2E_WITH_SIM" == 1 ]]; then
  node "$repo/tools/ccp-sim/server.mjs" >"$sim_out" 2>"$ORVELLA_E2E_OUT/ccp-sim.log" &
  sim=$!
  pids+=("$sim")
  for _ in $(seq 200); do
    [[ -s "$sim_out" ]] && break
    kill -0 "$sim" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s "$sim_out" ]]; then
    echo "run-app-tests: the CCP simulator did not start:" >&2
    cat "$ORVELLA_E2E_OUT/ccp-sim.log" >&2
    exit 1
  fi
  export ORVELLA_E2E_SIM="$(head -n 1 "$sim_out")"
fi

# A WebKitWebDriver for one test file, so that a session a stopped file left
# behind cannot get in the next file's way.
webdriver=
start_webdriver() {
  local port
  port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();});')
  WebKitWebDriver --port="$port" --host=127.0.0.1 >>"$ORVELLA_E2E_OUT/webdriver.log" 2>&1 &
  webdriver=$!
  pids+=("$webdriver")
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
  export ORVELLA_WEBDRIVER_URL="http://127.0.0.1:$port"
}
stop_webdriver() {
  kill "$webdriver" 2>/dev/null || true
  wait "$webdriver" 2>/dev/null || true
}

# Stops every copy of the app under test still running (by PID): SIGTERM, then
# SIGKILL after 5 s.
stop_leftover_apps() {
  local binary left
  for binary in "$ORVELLA_APP" ${ORVELLA_E2E_BUILD_APP:+"$ORVELLA_E2E_BUILD_APP"}; do
    left=$(pgrep -x -f "$binary( .*)?" | tr '\n' ' ' || true)
    [[ -n "$left" ]] || continue
    echo "run-app-tests: $1 left the app running; stopping ${left% }" >&2
    kill $left 2>/dev/null || true
    for _ in $(seq 50); do
      pgrep -x -f "$binary( .*)?" >/dev/null || break
      sleep 0.1
    done
    left=$(pgrep -x -f "$binary( .*)?" | tr '\n' ' ' || true)
    [[ -z "$left" ]] || kill -KILL $left 2>/dev/null || true
  done
}

cd "$here"
if (($#)); then files=("$@"); else files=(./*.test.mjs); fi
if [[ "$ORVELLA_E2E_WITH_SIM" != 1 ]]; then
  kept=()
  for file in "${files[@]}"; do grep -qx '// needs: ccp-sim' "$file" || kept+=("$file"); done
  files=("${kept[@]}")
fi
if ((${#files[@]} == 0)); then
  echo "run-app-tests: no test file to run" >&2
  exit 0
fi

# Every file runs on its own under a time limit: 10 minutes, or what a line
# "// time limit: N min" in the file says. Node's test runner ends the file at
# that limit (its after hooks stop the app); `timeout` ends the run a minute
# later should Node itself not end. One fault thus ends that file with a clear
# message, and the next file starts on a clean desktop.
summary=()
failed=0
for file in "${files[@]}"; do
  limit_min=$(sed -n 's|^// time limit: \([0-9][0-9]*\) min$|\1|p' "$file" | head -n 1)
  limit=$((${limit_min:-10} * 60))
  start_webdriver
  started=$SECONDS
  status=0
  timeout --kill-after=30 $((limit + 60)) \
    node --test --test-force-exit --test-timeout=$((limit * 1000)) "$file" || status=$?
  elapsed=$((SECONDS - started))
  stop_webdriver
  stop_leftover_apps "$file"
  if ((status == 0)); then
    verdict=passed
  elif ((elapsed >= limit)); then
    verdict="STOPPED: did not finish within its time limit of $((limit / 60)) min"
  else
    verdict=FAILED
  fi
  ((status == 0)) || failed=1
  summary+=("$(printf '%5d s  %s  %s' "$elapsed" "$file" "$verdict")")
done
echo
echo "run-app-tests: time per file"
printf '%s\n' "${summary[@]}"
exit "$failed"
