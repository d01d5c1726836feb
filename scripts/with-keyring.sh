#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own unlocked
# gnome-keyring, so nothing touches the user's real keyring:
#   scripts/with-keyring.sh <command> [args...]
# The keyring lives in a temporary HOME/XDG_DATA_HOME that is removed
# afterwards; the command's exit status is passed through. Inside, the variable
# ORVELLA_PRIVATE_KEYRING=1 marks the keyring as a throwaway one.
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed (see scripts/install-deps.sh)" >&2; exit 127; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvella-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"

# Inside the session: start the keyring, then run the command.
# dbus-run-session ends the bus and the daemon when it returns.
HOME="$scratch/home" \
XDG_DATA_HOME="$scratch/data" \
XDG_CONFIG_HOME="$scratch/config" \
XDG_CACHE_HOME="$scratch/cache" \
XDG_RUNTIME_DIR="$scratch/runtime" \
ORVELLA_UNLOCK_KEYRING="$(cd "$(dirname "$0")" && pwd)/unlock-keyring.sh" \
  dbus-run-session -- bash -c '
    set -euo pipefail
    "$ORVELLA_UNLOCK_KEYRING"
    unset ORVELLA_UNLOCK_KEYRING
    # Tells tests that the keyring is a throwaway one they may write to.
    export ORVELLA_PRIVATE_KEYRING=1
    exec "$@"
  ' orvella-keyring "$@"
