#!/usr/bin/env bash
# Makes the Debian package from build/ (cpack -G DEB), checks it with lintian (no error allowed) and
# that no installed file holds a path of the build, installs it with apt-get (which brings its
# dependencies) and plays level 1 with the installed `burrowfig` from PATH (/usr/games), away from
# the source tree, so the assets must come from the installed location. A package that was not installed
# before is removed again afterwards. Needs root or sudo.
#
# With --fresh the package is instead installed into a new minimal Debian (debootstrap, about a
# minute) that has nothing of the build's, and played there: what a player's machine sees.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
fresh=0
[ "${1:-}" = "--fresh" ] && fresh=1

cmake --build build -j "$(nproc)" --target burrowfig
(cd build && rm -f burrowfig_*.deb && cpack -G DEB >/dev/null)
deb=$(realpath build/burrowfig_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"
command -v lintian >/dev/null || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends lintian >/dev/null
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "package-test: lintian reports errors" >&2; exit 1; }
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
if grep -rlF "$PWD" "$unpacked" >/dev/null; then
  echo "package-test: installed files hold the build's path $PWD:" >&2
  grep -rlF "$PWD" "$unpacked" >&2
  rm -rf "$unpacked"
  exit 1
fi
rm -rf "$unpacked"
echo "package: lintian shows no error; no installed file names the build tree"

if [ "$fresh" = 1 ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq debootstrap >/dev/null
  root=$(mktemp -d)
  trap '"${sudo_cmd[@]}" umount "$root/proc" 2>/dev/null || true; "${sudo_cmd[@]}" rm -rf "$root"' EXIT
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  "${sudo_cmd[@]}" debootstrap --variant=minbase "$suite" "$root" http://deb.debian.org/debian >/dev/null
  "${sudo_cmd[@]}" cp "$deb" "$root/tmp/" && "${sudo_cmd[@]}" cp /etc/resolv.conf "$root/etc/"
  "${sudo_cmd[@]}" mount -t proc proc "$root/proc"
  report=$("${sudo_cmd[@]}" chroot "$root" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") >/dev/null 2>&1 && cd /tmp && \
    HOME=/tmp /usr/games/burrowfig play --headless --level 1 --moves RRRRR")
  echo "burrowfig on a fresh system: $report"
  grep -Eq '"outcome": ?"won"' <<<"$report" || { echo "package-test: level 1 was not won" >&2; exit 1; }
  echo "package-test: passed on a fresh system"
  exit 0
fi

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

installed=$(PATH=/usr/games:/usr/bin:/bin command -v burrowfig)
[ "$installed" = /usr/games/burrowfig ] || { echo "package-test: burrowfig is not in /usr/games after the install" >&2; exit 1; }
man -w burrowfig >/dev/null 2>&1 || [ -f /usr/share/man/man6/burrowfig.6.gz ] || { echo "package-test: no manual page" >&2; exit 1; }
report=$(cd "$scratch" && env -u BURROWFIG_ASSETS_DIR HOME="$scratch" XDG_DATA_HOME="$scratch/data" \
  /usr/games/burrowfig play --headless --level 1 --moves RRRRR)
echo "installed burrowfig: $report"
grep -Eq '"outcome": ?"won"' <<<"$report" || { echo "package-test: level 1 was not won" >&2; exit 1; }
# The window's commands run through the desktop module the binary opens from /usr/lib/burrowfig.
(cd "$scratch" && env -u BURROWFIG_ASSETS_DIR HOME="$scratch" XDG_DATA_HOME="$scratch/data" SDL_VIDEODRIVER=offscreen \
  /usr/games/burrowfig --level 1 --screenshot "$scratch/shot.png" --after 0.5 2>/dev/null)
[ -s "$scratch/shot.png" ] || { echo "package-test: the installed game window wrote no screenshot" >&2; exit 1; }
echo "installed burrowfig window: screenshot written"
for f in /usr/lib/burrowfig/burrowfig-desktop.so /usr/share/applications/burrowfig.desktop /usr/share/icons/burrowfig.png \
         /usr/share/burrowfig/assets/levels/Level_1.txt /usr/share/burrowfig/assets/sprites/manifest.json; do
  [ -f "$f" ] || { echo "package-test: $f is missing" >&2; exit 1; }
done
echo "package-test: passed"
