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
    # The daemon may claim its bus name just after it returns; a client that
    # came first would start a second, locked one through D-Bus activation.
    for _ in $(seq 100); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
      sleep 0.05
    done
    # Tells tests that the keyring is a throwaway one they may write to.
    export ORVELLA_PRIVATE_KEYRING=1
    exec "$@"
  ' orvella-keyring "$@"
