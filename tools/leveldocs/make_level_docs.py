#!/usr/bin/env python3
"""Writes docs/levels.md and the difficulty curve (docs/images/difficulty.svg, .png) from the
campaign levels, using `burrowfig solve --json` for every level and the table `burrowfig
check-levels` prints (removable ground, dead-end states and the replay in the game).

    tools/leveldocs/make_level_docs.py --binary build/burrowfig [--column NAME FILE]...

`--column NAME FILE` adds a column to the table: FILE holds one line per level, "<level>\t<value>".
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys

LEVELS = 70
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def solve_all(binary):
    rows = []
    for n in range(1, LEVELS + 1):
        out = subprocess.run([binary, "solve", "--level", str(n), "--json"], capture_output=True, text=True)
        if out.returncode not in (0, 1):
            sys.exit(f"level {n}: {out.stderr.strip()}")
        info = json.loads(out.stdout)
        info["n"] = n
        rows.append(info)
    return rows


def read_notes(n):
    path = os.path.join(ROOT, "assets", "levels", f"Level_{n}.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("---"):
                break
            if line.startswith("notes:"):
                return line[len("notes:"):].strip()
    return ""


def check_levels(binary):
    """The check-levels table as {level: {column name: value}}, read by its header names."""
    out = subprocess.run([binary, "check-levels"], capture_output=True, text=True)
    header, table = None, {}
    for line in out.stdout.splitlines():
        if not line.startswith("|") or line.startswith("|---"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = cells
            continue
        row = dict(zip(header, cells))
        table[int(row["Level"])] = row
    if out.returncode != 0:
        failing = [str(n) for n, row in table.items() if not row.get("Result", "").startswith("ok")]
        sys.exit("check-levels fails for levels " + ", ".join(failing))
    return table


def read_column(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "\t" in line:
                level, value = line.rstrip("\n").split("\t", 1)
                values[int(level)] = value
    return values


def svg(rows):
    w, h = 960, 380
    left, right, top, bottom = 56, 64, 36, 48
    pw, ph = w - left - right, h - top - bottom
    max_moves = max(len(r["solution"]) for r in rows)
    max_moves = int(math.ceil(max_moves / 10.0) * 10)
    max_log = math.ceil(math.log10(max(r["states"] for r in rows)))
    step = pw / len(rows)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
           'font-family="DejaVu Sans, sans-serif" font-size="11">',
           f'<rect width="{w}" height="{h}" fill="#ffffff"/>',
           f'<text x="{w / 2}" y="20" text-anchor="middle" font-size="14">Burrowfig campaign: moves in the '
           'solution (bars) and states the solver explored (line, log scale)</text>']
    for k in range(0, max_moves + 1, 10):
        y = top + ph - ph * k / max_moves
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + pw}" y2="{y:.1f}" stroke="#e4e4e4"/>')
        out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end" fill="#2f6f3e">{k}</text>')
    for k in range(0, max_log + 1):
        y = top + ph - ph * k / max_log
        out.append(f'<text x="{left + pw + 6}" y="{y + 4:.1f}" fill="#8a3b12">1e{k}</text>')
    for i, r in enumerate(rows):
        x = left + i * step
        bh = ph * len(r["solution"]) / max_moves
        out.append(f'<rect x="{x + 1:.1f}" y="{top + ph - bh:.1f}" width="{step - 2:.1f}" height="{bh:.1f}" '
                   'fill="#6fbf73"/>')
        if r["n"] % 5 == 0 or r["n"] == 1:
            out.append(f'<text x="{x + step / 2:.1f}" y="{top + ph + 16}" text-anchor="middle">{r["n"]}</text>')
    points = " ".join(f'{left + (i + 0.5) * step:.1f},{top + ph - ph * math.log10(max(r["states"], 1)) / max_log:.1f}'
                      for i, r in enumerate(rows))
    out.append(f'<polyline points="{points}" fill="none" stroke="#d9692b" stroke-width="2"/>')
    out.append(f'<line x1="{left}" y1="{top + ph}" x2="{left + pw}" y2="{top + ph}" stroke="#444"/>')
    out.append(f'<text x="{left + pw / 2}" y="{h - 10}" text-anchor="middle">level</text>')
    out.append(f'<text x="14" y="{top + ph / 2}" transform="rotate(-90 14 {top + ph / 2})" text-anchor="middle" '
               'fill="#2f6f3e">moves</text>')
    out.append(f'<text x="{w - 12}" y="{top + ph / 2}" transform="rotate(90 {w - 12} {top + ph / 2})" '
               'text-anchor="middle" fill="#8a3b12">states explored</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def markdown(rows, checks, extra):
    head = ["Level", "Title", "Idea", "Moves", "Shortest", "Removable ground", "Dead-end states", "Mechanics",
            "Played in the game"] + [name for name, _ in extra]
    numeric = {"Level", "Moves", "Shortest", "Removable ground", "Dead-end states"}
    moves = [len(r["solution"]) for r in rows]
    after_lessons = moves[13:]
    lines = ["# Campaign levels", "",
             "Generated by `tools/leveldocs/make_level_docs.py` from `assets/levels/Level_N.txt` and the table",
             "`burrowfig check-levels` prints. *Idea* is the level's `notes`, the one thing it is about.",
             "*Moves* is the length of the level's `solution`, *Shortest* the solver's shortest solution",
             "(`burrowfig solve`). *Removable ground* counts the ground cells that could be taken away one at",
             "a time without changing the length of the shortest solution, leaving out the frame (the border,",
             "the ground walling an exit in, ground touching the space nothing reaches); a cell of a shelf the",
             "snake can span counts too. *Dead-end states* counts the world states a player can reach from",
             "which the exit can no longer be reached (a stone pushed the wrong way, a snake fallen into a",
             "shaft). *Mechanics* names what the solution uses and the hazards and hovering apples the level",
             "holds.", "",
             "Every level passes `check-levels`, which fails a level on design advice as well as on errors:",
             "the shortest way never leaves the grid's frame and the level's own solution never does; every",
             "exit can be entered only through its open side; every apple and stone does work (without it the",
             "level cannot be won, or is won in fewer or more moves) unless its `bait:` header names it; and",
             "every group of hazard cells does work (see the tests in level-format.md).", "",
             "The order teaches one thing at a time: moving, steps, eating to span a gap, safe and deadly",
             "falls and growing to climb or hang lower (1-13); one stone pushed, then two, then a stone",
             "resting on the snake and stones that fall (14-26); spikes (27-30), saws (31-33), traps and",
             "what stones do on them (34-36), hovering apples (37-38), long snakes (40-42); then levels that",
             "put two known ideas together.",
             f"After the first thirteen, {sum(1 for m in after_lessons if m <= 25)} of {len(after_lessons)} "
             "levels take 25 moves or fewer.", "",
             "![Difficulty curve](images/difficulty.png)", "",
             "| " + " | ".join(head) + " |",
             "|" + "|".join("---:" if h in numeric else "---" for h in head) + "|"]
    for r in rows:
        check = checks.get(r["n"], {})
        cells = [str(r["n"]), r["title"], read_notes(r["n"]), str(len(r["solution"])),
                 str(len(r["shortest"])) if r["solved"] else "none", check.get("Removable ground", ""),
                 check.get("Dead ends", ""), ", ".join(r["mechanics"]) or "moving",
                 check.get("Game", "") + (" (ok)" if check.get("Result", "").startswith("ok") else "")]
        cells += [values.get(r["n"], "") for _, values in extra]
        lines.append("| " + " | ".join(c.replace("|", "/") for c in cells) + " |")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--column", nargs=2, action="append", default=[], metavar=("NAME", "FILE"))
    args = ap.parse_args()
    rows = solve_all(args.binary)
    checks = check_levels(args.binary)
    extra = [(name, read_column(path)) for name, path in args.column]
    images = os.path.join(ROOT, "docs", "images")
    os.makedirs(images, exist_ok=True)
    with open(os.path.join(ROOT, "docs", "levels.md"), "w", encoding="utf-8") as f:
        f.write(markdown(rows, checks, extra))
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
