#!/usr/bin/env bash
# Starts gnome-keyring in the current (private) D-Bus session and waits until
# it owns its bus name. A single newline on stdin creates the "login"
# collection with an empty password and makes it the default collection.
set -euo pipefail
echo "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# The daemon may claim its bus name just after it returns; a client that came
# first would start a second, locked one through D-Bus activation.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
  sleep 0.05
done
