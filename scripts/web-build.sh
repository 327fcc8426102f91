#!/usr/bin/env bash
# Builds the web version into build-web/page (index.html, .js, .wasm and .data, the font, icon,
# service worker and manifest, each with its gzipped copy FILE.gz) and prints its size as served.
# Box2D and SQLite are compiled from Debian's source packages; the art and sounds come from the
# game's generators (a native build in build/), the sounds encoded as Ogg Vorbis for the page.
# Options: --jobs N (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "${1:-}" = "--jobs" ] && jobs=$2
bash scripts/install-web-deps.sh
export NODE_PATH=/usr/share/nodejs  # Emscripten's JS optimizer finds its modules there

out=build-web
third=$out/third_party
mkdir -p "$third"

# Box2D and SQLite from Debian's source packages, fetched once.
if [ ! -f "$third/box2d/include/box2d/box2d.h" ] || [ ! -f "$third/sqlite/sqlite3.c" ]; then
  rm -rf "$third/download" && mkdir -p "$third/download"
  (cd "$third/download" && apt-get source --download-only box2d sqlite3 >/dev/null 2>&1)
  rm -rf "$third/box2d" "$third/sqlite" "$third/sqlite-src"
  mkdir -p "$third/box2d" "$third/sqlite-src" "$third/sqlite"
  tar -xzf "$third"/download/box2d_*.orig.tar.gz -C "$third/box2d" --strip-components=1
  tar -xJf "$third"/download/sqlite3_*.orig.tar.xz -C "$third/sqlite-src" --strip-components=1
  # The amalgamation (one sqlite3.c) is made from the source tree by its own build.
  (cd "$third/sqlite-src" && ./configure >/dev/null && make sqlite3.c >/dev/null)
  cp "$third/sqlite-src/sqlite3.c" "$third/sqlite-src/sqlite3.h" "$third/sqlite/"
fi

# The generated art and sound, from a native build.
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target burrowfig_assets >/dev/null

# The page's assets: the source tree's (levels, screen layouts, templates, clips, remote
# configuration defaults) and the pictures as they are, sounds as Ogg Vorbis.
assets=$out/assets
rm -rf "$assets" && mkdir -p "$assets"
cp -r assets/. "$assets/"
mkdir -p "$assets/sounds"
cp -r build/assets/sprites "$assets/sprites"
for wav in build/assets/sounds/*.wav; do
  oggenc --quiet --quality 2 -o "$assets/sounds/$(basename "${wav%.wav}").ogg" "$wav"
done

emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DBURROWFIG_BOX2D_SOURCE="$PWD/$third/box2d" -DBURROWFIG_SQLITE_SOURCE="$PWD/$third/sqlite" \
  -DBURROWFIG_WEB_ASSETS="$PWD/$assets" >/dev/null
cmake --build "$out" -j "$jobs" --target burrowfig_web
# The page's icon is the snake's head, as the desktop window's is; its texts' font is the desktop's.
cp build/assets/sprites/snake_head_idle.png "$out/page/icon.png"
# The font holds only what the game draws (Latin with its accents, punctuation, arrows, ×, °): a
# tenth of the full font's bytes. Anything else falls back to the device's fonts glyph by glyph.
# (Debian's own Python, which python3-fonttools is installed for.)
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf --output-file="$out/page/DejaVuSans-Bold.ttf" \
  --unicodes='U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2190-2193,U+20AC,U+2122' \
  --layout-features='*' --name-IDs='*' --name-legacy --notdef-outline --drop-tables+=FFTM
# The service worker that keeps the page for offline reloads, and the manifest that makes it an app.
cp web/sw.js web/manifest.webmanifest "$out/page/"

# Each file precompressed beside it (FILE.gz), as scripts/web-serve.py sends it to a browser.
total=0
for f in "$out"/page/*; do
  case "$f" in *.gz) continue ;; esac
  gzip -9 -n -k -f "$f"
  size=$(stat -c %s "$f.gz")
  total=$((total + size))
  printf '  %-34s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$f")" "$size"
done
awk -v t="$total" 'BEGIN { printf "web page: %d bytes served gzipped (%.2f MB)\n", t, t / 1048576 }'
