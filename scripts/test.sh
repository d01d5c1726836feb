#!/usr/bin/env bash
# Runs every ORVELLA test on a fresh Debian 12 machine: installs what is
# missing, builds the host (normal and under ASan/UBSan), then runs the UI unit
# tests, the simulator's contract tests, the host tests (on Linux, and built
# for Windows with mingw-w64 and run under Wine), a short fuzz run, the
# live-data integration tests, the real app end to end under Xvfb and the
# Debian package (installed, started and removed again).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
failures=()

step() { printf '\n==== %s ====\n' "$1"; }
run() {  # run <name> <command...>: records a failure and carries on
  local name=$1
  shift
  step "$name"
  if "$@"; then echo "---- $name: passed"; else echo "---- $name: FAILED"; failures+=("$name"); fi
}

step "Installing dependencies"
./scripts/install-deps.sh

# The test build talks to the local CCP simulator (tools/ccp-sim) on its default ports.
sim_settings=(
  -DORVELLA_ESI_BASE_URL=http://127.0.0.1:18410
  -DORVELLA_SSO_BASE_URL=http://127.0.0.1:18411
  -DORVELLA_ZKILL_BASE_URL=http://127.0.0.1:18412
  -DORVELLA_IMAGE_BASE_URL=http://127.0.0.1:18413
  -DORVELLA_SSO_CLIENT_ID=0a1b2c3d4e5f60718293a4b5c6d7e8f9
)

step "Building the host and the app against the simulator"
cmake -S . -B build/test "${sim_settings[@]}" >/dev/null
cmake --build build/test -j"$jobs"

step "Building the host tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DORVELLA_SANITIZE=ON -DORVELLA_BUILD_APP=OFF "${sim_settings[@]}" >/dev/null
cmake --build build/asan -j"$jobs"

step "Building the host and its tests for Windows (mingw-w64)"
windows_started=$(date +%s)
./scripts/build-windows.sh build/windows
echo "Windows build (with any install): $(($(date +%s) - windows_started)) s"

# The type check also runs the lint, which holds the UI's layers and forbids import circles.
run "UI type check" bash -c 'cd ui && npx tsc --noEmit -p . && npx eslint --max-warnings=0 .'
run "UI unit tests" bash -c 'cd ui && npx vitest run'
run "Simulator contract tests" node --test tools/ccp-sim/
run "Host tests" ctest --test-dir build/test --output-on-failure -j"$jobs" --label-exclude e2e
run "Host tests under ASan/UBSan" ctest --test-dir build/asan --output-on-failure -j"$jobs"
windows_tests_started=$(date +%s)
run "Host tests on Windows, under Wine" scripts/with-wine.sh ctest --test-dir build/windows --output-on-failure -j"$jobs"
echo "Windows tests under Wine: $(($(date +%s) - windows_tests_started)) s"
run "Fuzzing (short run)" env ORVELLA_FUZZ_BUILD="$root/build/fuzz" fuzz/run.sh 20
run "Live-data integration" scripts/run-integration-tests.sh build/test/src/orvella-bridge
run "Real app end to end" tests/e2e/run-app-tests.sh build/test
run "Desktop package (install, launcher, sign-in links, removal)" scripts/test-package.sh build/test

step "Summary"
if ((${#failures[@]})); then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
echo "All test suites passed."
