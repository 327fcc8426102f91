#!/usr/bin/env bash
# Draws the pictures of docs/rules.md with `burrowfig replay` from the small levels in docs/rules/.
# Usage: scripts/make-rule-pictures.sh [path/to/burrowfig]   (default: build/burrowfig)
set -euo pipefail
cd "$(dirname "$0")/.."
burrowfig=${1:-build/burrowfig}
out=docs/images/rules
mkdir -p "$out"
# level  moves  pictures a row
while read -r level moves columns; do
  "$burrowfig" replay --level-file "docs/rules/$level.txt" --moves "$moves" --out "$out/$level.png" \
    --cell 28 --columns "$columns"
done <<'LIST'
moving RRULR 6
eating RRR 4
support RR 3
fall4 RRR 4
fall5 RRR 4
upright UUU 4
pushing RRR 4
stone_on_snake RRRR 5
hazards RRR 4
stones_hazards R 2
trap RD 3
exit RRRR 5
exit_floor RRD 4
LIST
# A campaign level's whole solution, as a sheet and as an animation.
solution=$(sed -n 's/^solution: *//p' assets/levels/Level_23.txt)
"$burrowfig" replay --level 23 --moves "$solution" --out docs/images/replay_level23.png --cell 24 --columns 5
"$burrowfig" replay --level 23 --moves "$solution" --out docs/images/replay_level23.gif --cell 24
