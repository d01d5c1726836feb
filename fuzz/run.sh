#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, ASan and UBSan (clang) and runs each
# for the given number of seconds, starting from the seeds in fuzz/corpus/.
#   fuzz/run.sh <seconds> [target...]
# Targets: listener_request, command_arguments, gateway_response (default: all). Inputs found on
# the way go to $ORVELLA_FUZZ_BUILD/corpus, crash inputs to .../artifacts;
# the exit status is non-zero when any target fails.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/run.sh <seconds> [target...]}
shift
targets=("$@")
((${#targets[@]})) || targets=(listener_request command_arguments gateway_response)
build=${ORVELLA_FUZZ_BUILD:-$repo/build-fuzz}
cxx=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}
# More than one job forks that many fuzzing processes (logs in $build).
jobs=${ORVELLA_FUZZ_JOBS:-1}

declare -A sources=(
  [listener_request]="src/lib/listener/callback_request.cpp src/lib/common/utf8_text.cpp"
  [command_arguments]="src/lib/bridge/command_arguments.cpp src/lib/bridge/bounded_json.cpp src/lib/common/secure_wipe.cpp"
  [gateway_response]="src/lib/gateway/response_headers.cpp src/lib/gateway/gzip_decoding.cpp src/lib/gateway/body_buffer.cpp src/lib/common/utf8_text.cpp src/lib/gateway/gateway_response.cpp"
)
declare -A libraries=([gateway_response]="-lz")

mkdir -p "$build/artifacts"
status=0
for target in "${targets[@]}"; do
  [[ -n "${sources[$target]:-}" ]] || { echo "unknown fuzz target: $target" >&2; exit 2; }
  binary="$build/${target}_fuzzer"
  files=("$repo/fuzz/${target}_fuzzer.cpp")
  for f in ${sources[$target]}; do files+=("$repo/$f"); done
  echo "== building $target"
  "$cxx" -std=c++20 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
    -I "$repo/src/lib" "${files[@]}" ${libraries[$target]:-} -o "$binary"

  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  dict=()
  parallel=()
  ((jobs > 1)) && parallel=(-jobs="$jobs" -workers="$jobs")
  [[ -f "$repo/fuzz/$target.dict" ]] && dict=(-dict="$repo/fuzz/$target.dict")
  echo "== running $target for ${seconds}s"
  log="$build/$target.log"
  if ! (cd "$build" && "$binary" "$corpus" "$repo/fuzz/corpus/$target" "${dict[@]}" "${parallel[@]}" \
      -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-") >"$log" 2>&1; then
    echo "!! $target failed; see $log and $build/artifacts/" >&2
    tail -40 "$log" >&2
    status=1
  fi
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb)|^#[0-9]+.*DONE' "$log" || true
  echo "   corpus: $(find "$corpus" -type f | wc -l) inputs"
done
exit $status
