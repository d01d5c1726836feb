#!/usr/bin/env bash
# Builds ORVELLA's host for 64-bit Windows with mingw-w64 on Debian 12: the host
# library, orvella-bridge.exe and the host test programs, with the C++ runtime
# linked in (they run on Windows, or under Wine, without extra DLLs). Installs
# the cross compiler, zlib for it, Wine and GoogleTest's sources when missing.
#   scripts/build-windows.sh [build directory, default build/windows] [cmake -D options...]
# The window needs Microsoft's WebView2 SDK and is not built here (docs/windows.md).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/windows
if (($# > 0)) && [[ $1 != -* ]]; then
  build_dir=$1
  shift
fi

packages=(cmake g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nlohmann-json3-dev googletest wine64 wine nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node may come from outside Debian (a newer build already on PATH): keep it.
if command -v node >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build_dir" --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
echo "Built $build_dir/src/orvella-bridge.exe and the host tests; run them with:"
echo "  scripts/with-wine.sh ctest --test-dir $build_dir"
