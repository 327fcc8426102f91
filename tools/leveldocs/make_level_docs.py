#!/usr/bin/env python3
"""Writes docs/levels.md and the difficulty curve (docs/images/difficulty.svg, .png) from the
campaign levels: their headers (title, notes, hint, chapter, breather) and what `burrowfig
check-levels --json` says of each (the solver's shortest, the states it explores, removable
ground, dead-end states, the replay in the game).

    tools/leveldocs/make_level_docs.py --binary build/burrowfig [--column NAME FILE]...

`--column NAME FILE` adds a column to the table: FILE holds one line per level, "<level>\t<value>".
The sections written by hand (the play-test grades per round, the chapter plan) sit between
`<!-- kept: NAME -->` and `<!-- end kept: NAME -->` lines; each is read from the docs/levels.md
there is and written back as it was (a placeholder the first time).
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys

LEVELS = 70
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOC = os.path.join(ROOT, "docs", "levels.md")

# The sections the lead and the designers write, in the order they appear, with what stands there
# until they do.
KEPT = [
    ("play-tests", "\n".join([
        "## Play-tests",
        "",
        "Each round, at least two play-testers who have seen neither the solutions nor an earlier",
        "version play every level blind and grade each level and the campaign (of 10).",
        "",
        "| Round | Tester | Campaign grade | Mean level grade | Weakest levels named | What changed after it |",
        "|---:|---|---:|---:|---|---|",
        "| 1 | | | | | |",
    ])),
    ("chapter-plan", "\n".join([
        "## Chapter plan",
        "",
        "Which rule each level brings in, or which ones it combines.",
    ])),
]


def read_header(n):
    """The header keys of Level_n.txt as {key: value}."""
    header = {}
    with open(os.path.join(ROOT, "assets", "levels", f"Level_{n}.txt"), encoding="utf-8-sig") as f:
        for line in f:
            if line.strip() == "---":
                break
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            header[key.strip()] = value.strip()
    return header


def check_levels(binary):
    """check-levels --json, one entry a level in the campaign's order; exits when a level fails."""
    command = [binary, "check-levels", "--json"]
    out = subprocess.run(command, capture_output=True, text=True)
    if out.returncode not in (0, 1):
        sys.exit(f"check-levels: {out.stderr.strip()}")
    rows = json.loads(out.stdout)["levels"]
    failing = [r for r in rows if r["result"] != "ok"]
    if failing:
        sys.exit("check-levels fails for levels " + ", ".join(
            f'{r["level"]} ({"; ".join(r["errors"] + r["advice"] + r.get("campaign", []))})' for r in failing))
    for r in rows:
        r["n"] = int(r["level"])
        r["header"] = read_header(r["n"])
    return rows


def chapters(rows):
    """The chapters as (name, first level, last level, breather level or None)."""
    out = []
    for r in rows:
        if r["header"].get("chapter") or not out:
            out.append([r["header"].get("chapter", ""), r["n"], r["n"], None])
        out[-1][2] = r["n"]
        if r["header"].get("breather"):
            out[-1][3] = r["n"]
    return [tuple(c) for c in out]


def read_column(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "\t" in line:
                level, value = line.rstrip("\n").split("\t", 1)
                values[int(level)] = value
    return values


def read_kept(path):
    """The hand-written sections of the doc there is, as {name: text}."""
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return {m.group(1): m.group(2).strip("\n")
            for m in re.finditer(r"<!-- kept: ([\w-]+) -->\n(.*?)<!-- end kept: \1 -->", text, re.S)}


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def svg(rows):
    w, h = 960, 400
    left, right, top, bottom = 56, 64, 56, 48
    pw, ph = w - left - right, h - top - bottom
    max_moves = int(math.ceil(max(len(r["shortest"] or "") for r in rows) / 10.0) * 10) or 10
    max_log = max(1, math.ceil(math.log10(max(max(r["states"] for r in rows), 10))))
    step = pw / len(rows)
    x_of = {r["n"]: left + i * step for i, r in enumerate(rows)}
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
           'font-family="DejaVu Sans, sans-serif" font-size="11">',
           f'<rect width="{w}" height="{h}" fill="#ffffff"/>',
           f'<text x="{w / 2}" y="20" text-anchor="middle" font-size="14">Burrowfig campaign: moves of the '
           'shortest solution (bars) and states the solver explores (line, log scale)</text>']
    for k in range(0, max_moves + 1, 10):
        y = top + ph - ph * k / max_moves
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + pw}" y2="{y:.1f}" stroke="#e4e4e4"/>')
        out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end" fill="#2f6f3e">{k}</text>')
    for k in range(0, max_log + 1):
        y = top + ph - ph * k / max_log
        out.append(f'<text x="{left + pw + 6}" y="{y + 4:.1f}" fill="#8a3b12">1e{k}</text>')
    # Chapters: a band each, shaded in turn, named above the plot; a breather's bar is paler.
    for i, (name, first, last, _) in enumerate(chapters(rows)):
        x0, x1 = x_of[first], x_of[last] + step
        if i % 2:
            out.append(f'<rect x="{x0:.1f}" y="{top}" width="{x1 - x0:.1f}" height="{ph}" fill="#f3f1ea"/>')
        out.append(f'<line x1="{x0:.1f}" y1="{top - 14}" x2="{x0:.1f}" y2="{top + ph}" stroke="#777" '
                   'stroke-dasharray="3,3"/>')
        out.append(f'<text x="{x0 + 4:.1f}" y="{top - 4}">{escape(name or "(no chapter)")}</text>')
    for r in rows:
        x = x_of[r["n"]]
        bh = ph * len(r["shortest"] or "") / max_moves
        fill = "#b9dfbb" if r["header"].get("breather") else "#6fbf73"
        out.append(f'<rect x="{x + 1:.1f}" y="{top + ph - bh:.1f}" width="{step - 2:.1f}" height="{bh:.1f}" '
                   f'fill="{fill}"/>')
        if r["n"] % 5 == 0 or r["n"] == 1:
            out.append(f'<text x="{x + step / 2:.1f}" y="{top + ph + 16}" text-anchor="middle">{r["n"]}</text>')
    points = " ".join(f'{x_of[r["n"]] + step / 2:.1f},{top + ph - ph * math.log10(max(r["states"], 1)) / max_log:.1f}'
                      for r in rows)
    out.append(f'<polyline points="{points}" fill="none" stroke="#d9692b" stroke-width="2"/>')
    out.append(f'<line x1="{left}" y1="{top + ph}" x2="{left + pw}" y2="{top + ph}" stroke="#444"/>')
    out.append(f'<text x="{left + pw / 2}" y="{h - 10}" text-anchor="middle">level (pale bar: a breather)</text>')
    out.append(f'<text x="14" y="{top + ph / 2}" transform="rotate(-90 14 {top + ph / 2})" text-anchor="middle" '
               'fill="#2f6f3e">moves</text>')
    out.append(f'<text x="{w - 12}" y="{top + ph / 2}" transform="rotate(90 {w - 12} {top + ph / 2})" '
               'text-anchor="middle" fill="#8a3b12">states explored</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def markdown(rows, extra, kept):
    head = ["Level", "Chapter", "Title", "Idea", "Hint", "Moves", "Shortest", "States", "Removable ground",
            "Dead-end states", "Mechanics", "Played in the game"] + [name for name, _ in extra]
    numeric = {"Level", "Moves", "Shortest", "States", "Removable ground", "Dead-end states"}
    lines = ["# Campaign levels", "",
             "Generated by `tools/leveldocs/make_level_docs.py` from the headers of",
             "`assets/levels/Level_N.txt` and what `burrowfig check-levels --json` says of each level; the",
             "sections marked as kept are written by hand and kept as they are when it runs again.", ""]
    for name, placeholder in KEPT:
        lines += [f"<!-- kept: {name} -->", kept.get(name, placeholder), f"<!-- end kept: {name} -->", ""]
    lines += ["## Chapters", "",
              "A chapter starts at a level with a `chapter:` header. Inside it the states the solver explores",
              "rise from level to level, but for one breather at most (a `breather:` header), and the level",
              "after a breather explores more than the level before it.", "",
              "| Chapter | Levels | Breather | States explored (first, highest) |", "|---|---|---|---|"]
    by_level = {r["n"]: r for r in rows}
    for name, first, last, breather in chapters(rows):
        states = [by_level[n]["states"] for n in range(first, last + 1)]
        lines.append(f"| {name or '(none)'} | {first}-{last} | {breather or '-'} | {states[0]}, {max(states)} |")
    lines += ["", "![Difficulty curve](images/difficulty.png)", "",
              "## Levels", "",
              "*Idea* is the level's `notes` (shown as it starts, only where it brings in a rule), *Hint* what",
              "the hint button shows. *Moves* is the length of the level's `solution`, *Shortest* the solver's",
              "shortest solution and *States* the states it explores to find it (`burrowfig solve`).",
              "*Removable ground* counts the ground cells that could be taken away one at a time without",
              "changing the length of the shortest solution, leaving out the frame (the border, the ground",
              "walling an exit in, ground touching the space nothing reaches). *Dead-end states* counts the",
              "world states a player can reach from which the exit can no longer be reached. *Mechanics* names",
              "what the solution uses and the hazards and hovering apples the level holds.", "",
              "Every level passes `check-levels`: its errors and design advice (every apple, stone and hazard",
              "does work, the shortest way stays in the grid; see level-format.md) and the campaign's checks",
              "(a hint; no shortest solution or layout twice; at most 30% straight walk; at most 3 shortest",
              "solutions without `ways:`; states rising in each chapter and the finale among the hardest; at",
              "most one isolated block; three decision steps on every shortest way from level 6 on).", "",
              "| " + " | ".join(head) + " |",
              "|" + "|".join("---:" if h in numeric else "---" for h in head) + "|"]
    for r in rows:
        header = r["header"]
        cells = [str(r["n"]), header.get("chapter", ""), r["title"], header.get("notes", ""), header.get("hint", ""),
                 str(r["moves"] or ""), str(len(r["shortest"])) if r["shortest"] else "none", str(r["states"]),
                 str(r["removable_ground"] if r["removable_ground"] is not None else ""),
                 str(r["dead_ends"] if r["dead_ends"] is not None else ""), r["mechanics"] or "moving",
                 (r["game"] or "") + (" (ok)" if r["result"] == "ok" else "")]
        cells += [values.get(r["n"], "") for _, values in extra]
        lines.append("| " + " | ".join(c.replace("|", "/") for c in cells) + " |")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--column", nargs=2, action="append", default=[], metavar=("NAME", "FILE"))
    args = ap.parse_args()
    rows = check_levels(args.binary)
    if len(rows) != LEVELS:
        sys.exit(f"check-levels lists {len(rows)} levels, not {LEVELS}")
    extra = [(name, read_column(path)) for name, path in args.column]
    kept = read_kept(DOC)
    images = os.path.join(ROOT, "docs", "images")
    os.makedirs(images, exist_ok=True)
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(markdown(rows, extra, kept))
    svg_path = os.path.join(images, "difficulty.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg(rows))
    png_path = os.path.join(images, "difficulty.png")
    if shutil.which("rsvg-convert"):
        subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    elif shutil.which("convert"):  # ImageMagick
        subprocess.run(["convert", svg_path, png_path], check=True)
    else:
        print("neither rsvg-convert nor ImageMagick found: docs/images/difficulty.png not updated", file=sys.stderr)


if __name__ == "__main__":
    main()
