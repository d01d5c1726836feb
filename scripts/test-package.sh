#!/usr/bin/env bash
# Tests ORVELLA as an installed desktop application: validates the desktop
# entry and the AppStream data, builds the Debian package from a built tree,
# checks its files, fields and lintian, installs it with apt-get, runs the
# installed binary under Xvfb (tests/e2e/package: launcher start with a
# screenshot, a sign-in link through xdg-open, start-up figures), then removes
# the package and checks that nothing of it is left.
#
#   scripts/test-package.sh [build dir]   (default build/test, configured as scripts/test.sh does)
#
# Installs and removes the package system-wide: run as root or with sudo. Binds
# no fixed port (the real-app runner runs here without the simulator).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build/test}" && pwd)
app_id=com.orvella.companion
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

fail() { echo "test-package: $*" >&2; exit 1; }
[[ -x "$build/src/orvella" && -f "$build/CPackConfig.cmake" ]] || fail "no built app in $build (build it first)"
if dpkg-query -W -f='${Status}' orvella 2>/dev/null | grep -q 'install ok installed'; then
  fail "the orvella package is already installed; remove it first (apt-get remove orvella)"
fi
work=$(mktemp -d /tmp/orvella-package.XXXXXX)
installed=0
cleanup() {
  if ((installed)); then "${sudo_cmd[@]}" apt-get remove --purge -y -qq orvella >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- desktop entry and AppStream data"
desktop-file-validate packaging/linux/$app_id.desktop
# One main category, so launchers list ORVELLA once, under Games.
categories=$(sed -n 's/^Categories=//p' packaging/linux/$app_id.desktop)
[[ "$categories" == "Game;" ]] || fail "the desktop entry's categories are $categories, not Game;"
metainfo="$build/packaging/generated/$app_id.metainfo.xml"
appstreamcli validate --explain --no-net "$metainfo"
# The screenshots' form, as a build with a published screenshot address writes it.
version=$(sed -n 's/^project(orvella VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake -DOUTPUT="$work/with-screenshots.metainfo.xml" -DVERSION="$version" \
  -DSCREENSHOT_BASE_URL=https://example.org/orvella/screenshots -P packaging/linux/write-metainfo.cmake
grep -q '<screenshot type="default">' "$work/with-screenshots.metainfo.xml" || fail "no screenshots written"
appstreamcli validate --explain --no-net "$work/with-screenshots.metainfo.xml"
# The release is the version the UI shows.
ui_version=$(node -p 'require("./ui/package.json").version')
grep -q "<release version=\"$ui_version\"" "$metainfo" || fail "the AppStream release is not the UI's version $ui_version"
[[ "$version" == "$ui_version" ]] || fail "CMake's version $version differs from the UI's $ui_version"

echo "-- Debian package"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/orvella_*.deb)
listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/orvella /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/{32x32,128x128,256x256}/apps/$app_id.png /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    /usr/share/doc/orvella/copyright /usr/share/man/man1/orvella.1.gz; do
  grep -qx "$path" <<<"$listing" || fail "the package lacks $path"
done
if unexpected=$(grep -E 'orvella-bridge|_tests?$|\.(h|hpp|a|o|cmake)$|/include/' <<<"$listing"); then
  fail "the package carries build or test files: $unexpected"
fi
if outside=$(grep -v -E '^/usr/((bin|share)(/.*)?)?$' <<<"$listing"); then fail "files outside /usr/bin and /usr/share: $outside"; fi
# Debian's hardening (dpkg-buildflags, hardening=+all): PIE, stack protector,
# FORTIFY, full RELRO with immediate binding. Debian 12's C start files carry
# no control-flow (CET) note, so no program linked there gets one and Debian
# 12's hardening=+all does not ask for it: that check is left out.
dpkg-deb -x "$deb" "$work/unpacked"
hardening-check --nocfprotection "$work/unpacked/usr/bin/orvella" || fail "the packaged binary lacks Debian's hardening"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == orvella ]] || fail "package name $(field Package)"
[[ $(field Recommends) == "gnome-keyring | keepassxc" ]] || fail "Recommends: $(field Recommends)"
for dependency in xdg-utils libwebkit2gtk-4.1-0 libgtk-3-0 libsecret-1-0 libcurl4; do
  grep -q "\b$dependency\b" <<<"$(field Depends)" || fail "Depends lacks $dependency: $(field Depends)"
done
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  [[ ! -e "$work/control/$script" ]] || fail "unexpected maintainer script $script"
done
# Findings left on purpose are overridden in packaging/linux/lintian-overrides, each with its reason.
lintian_status=0
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_out" || true
((lintian_status == 0)) || fail "lintian reports errors or warnings"
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(field Installed-Size) KiB"

echo "-- installing with apt-get"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
installed=1
dpkg -L orvella | sort >"$work/installed-paths"
[[ -x /usr/bin/orvella ]] || fail "no /usr/bin/orvella after installing"

echo "-- the installed app under Xvfb"
# No CCP service is reached here, so the simulator (and its fixed ports) stays out.
ORVELLA_APP=/usr/bin/orvella ORVELLA_E2E_BUILD_APP="$build/src/orvella" ORVELLA_E2E_OUT="$build/e2e-package" ORVELLA_E2E_WITH_SIM=0 \
  "$root/tests/e2e/run-app-tests.sh" "$build" package/installed-app.test.mjs

echo "-- removing"
"${sudo_cmd[@]}" apt-get remove --purge -y -qq orvella >/dev/null
installed=0
while read -r path; do
  # Shared directories (/usr, /usr/share/icons/…) stay; everything of ORVELLA's goes.
  if [[ -f "$path" || -L "$path" ]]; then fail "$path is left after removing the package"; fi
  if [[ -d "$path" && "$path" == */orvella ]]; then fail "$path is left after removing the package"; fi
done <"$work/installed-paths"
echo "package suite passed"
