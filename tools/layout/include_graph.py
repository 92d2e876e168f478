#!/usr/bin/env python3
"""include_graph.py -- the includes between the folders of game/, and any that run upwards.

Prints one line per pair of folders (from -> to: the files and headers), then every include that runs
against the rooms' order, and exits 1 when there is one. The order, top to bottom: the program shell
(app/ and replay/, which runs the shell's state loop), play/, hud/, screens/, then level/ and save/
side by side, then base/.
"""
import collections
import os
import re
import sys

RANK = {"app": 5, "replay": 5, "play": 4, "hud": 3, "screens": 2, "level": 1, "save": 1, "base": 0}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "game")
    where = {}
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith((".h", ".cpp")):
                where[name] = os.path.relpath(folder, root)
    edges = collections.defaultdict(set)
    for folder, _, files in os.walk(root):
        src = os.path.relpath(folder, root)
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for line in f:
                    m = re.match(r'\s*#include "([^"]+)"', line)
                    if m and os.path.basename(m.group(1)) in where:
                        dst = where[os.path.basename(m.group(1))]
                        if dst != src:
                            edges[(src, dst)].add(name + " -> " + os.path.basename(m.group(1)))
    upwards = []
    for (src, dst), files in sorted(edges.items()):
        print(f"{src} -> {dst}: {', '.join(sorted(files))}")
        same_layer = RANK.get(src) == RANK.get(dst)
        if src not in RANK or dst not in RANK or RANK[dst] > RANK[src] or (same_layer and src in ("level", "save")):
            upwards.append(f"{src} -> {dst}: {', '.join(sorted(files))}")
    if upwards:
        print("\nincludes against the order of the rooms:")
        for line in upwards:
            print("  " + line)
        return 1
    print("\nno include runs against the order of the rooms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
