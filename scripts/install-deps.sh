#!/usr/bin/env bash
# Installs everything ORVELLA needs to build, run and test on Debian 12, then the npm packages.
# Safe to run again: apt-get and npm ci skip what is already in place.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  libcurl4-openssl-dev libbrotli-dev zlib1g-dev libsecret-1-dev
  nlohmann-json3-dev libcpp-httplib-dev libgtest-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream lintian devscripts xdg-utils dpkg-dev file libglib2.0-bin x11-utils
  gnome-keyring dbus dbus-x11 xvfb xauth imagemagick xclip
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node may come from outside Debian (a newer build already on PATH): keep it.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for dir in ui tests/e2e tools/sde-gen tools/ccp-sim; do
  if [[ -f "$dir/package-lock.json" ]]; then
    stamp="$dir/node_modules/.package-lock.json"
    if [[ ! -f "$stamp" || "$dir/package-lock.json" -nt "$stamp" ]]; then
      (cd "$dir" && npm ci --no-audit --no-fund)
    fi
  fi
done
