#!/usr/bin/env bash
# Makes the Debian package from build/ (cpack -G DEB), installs it with apt-get (which brings its
# dependencies) and plays level 1 with the installed `burrowfig` from PATH, away from the source
# tree, so the assets must come from the installed location. A package that was not installed
# before is removed again afterwards. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

cmake --build build -j "$(nproc)" --target burrowfig
(cd build && rm -f burrowfig_*.deb && cpack -G DEB >/dev/null)
deb=$(realpath build/burrowfig_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"

was_installed=0
dpkg-query -W -f='${Status}' burrowfig 2>/dev/null | grep -q "install ok installed" && was_installed=1
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
cleanup() {
  if [ "$was_installed" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq burrowfig >/dev/null || true
  fi
  rm -rf "$scratch"
}
scratch=$(mktemp -d)
trap cleanup EXIT

installed=$(PATH=/usr/bin:/bin command -v burrowfig)
[ "$installed" = /usr/bin/burrowfig ] || { echo "package-test: burrowfig is not on PATH after the install" >&2; exit 1; }
report=$(cd "$scratch" && env -u BURROWFIG_ASSETS_DIR HOME="$scratch" XDG_DATA_HOME="$scratch/data" \
  burrowfig play --headless --level 1 --moves RRRRR)
echo "installed burrowfig: $report"
grep -q '"outcome": "won"' <<<"$report" || { echo "package-test: level 1 was not won" >&2; exit 1; }
for f in /usr/share/applications/burrowfig.desktop /usr/share/icons/burrowfig.png \
         /usr/share/burrowfig/assets/levels/Level_1.txt /usr/share/burrowfig/assets/sprites/manifest.json; do
  [ -f "$f" ] || { echo "package-test: $f is missing" >&2; exit 1; }
done
echo "package-test: passed"
