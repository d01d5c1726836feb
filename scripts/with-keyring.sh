#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own unlocked
# gnome-keyring, so nothing touches the user's real keyring:
#   scripts/with-keyring.sh <command> [args...]
# The keyring lives in a temporary HOME/XDG_DATA_HOME that is removed
# afterwards; the command's exit status is passed through.
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed (see scripts/install-deps.sh)" >&2; exit 127; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvella-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"

# Inside the session: start the keyring with an empty password (the single
# newline creates the "login" collection and makes it the default), then run
# the command. dbus-run-session ends the bus and the daemon when it returns.
HOME="$scratch/home" \
XDG_DATA_HOME="$scratch/data" \
XDG_CONFIG_HOME="$scratch/config" \
XDG_CACHE_HOME="$scratch/cache" \
XDG_RUNTIME_DIR="$scratch/runtime" \
  dbus-run-session -- bash -c '
    set -euo pipefail
    echo "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$@"
  ' orvella-keyring "$@"
