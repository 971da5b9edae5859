#!/usr/bin/env python3
"""Fails when a source includes a header of a layer it must not see.

Two tables say what may include what (docs/ARCHITECTURE.md draws them):
LIBRARIES for the top folders, which follow the libraries' link lines, and
GALVOR_LAYERS for the game's sub-folders, bottom first: each folder is one
layer, and a file's layer is its folder's. Tests, benchmarks and fuzz targets
may include anything.

    scripts/check-layers.py            check the checkout
    scripts/check-layers.py --root DIR check another tree (the layer tests do)
    scripts/check-layers.py --figures  the game's folders' coupling, to compare
                                       before and after a change
"""

import argparse
import os
import re
import subprocess
import sys

# Each top folder and the folders it may include besides itself: the
# libraries it links, and what those link in turn.
LIBRARIES = {
    "Win32Fakery": [],
    "ImageLib": ["Win32Fakery"],
    "DataLib": ["Win32Fakery"],
    "DiffArcLib": ["Win32Fakery"],
    "TandoAppFramework": ["Win32Fakery", "DataLib", "ImageLib"],
    "MacDynamicContentLib": ["TandoAppFramework", "DiffArcLib"],
    "LinuxShell": ["TandoAppFramework", "ImageLib"],
    # The executable joins the shell and the game: the one place both meet.
    "LinuxShell/main.cpp": ["LinuxShell", "TandoAppFramework", "ImageLib", "Galvor/App/AppEntry.h"],
    "Galvor": ["TandoAppFramework", "MacDynamicContentLib"],
    # The content tool builds levels from the game's own objects and checks
    # them with its launcher and collisions: it links the game.
    "tools/bundle": ["DataLib", "Galvor"],
}

# The game's folders, bottom first, one layer each. A file may include its
# own folder and any folder below it, never one above.
GALVOR_LAYERS = [
    "Foundation",
    "UIKit",
    "Objects",
    "Effects",
    "Records",
    "Field",
    "Rules",
    "Characters",
    "Board",
    "Results",
    "Menus",
    "App",
]

# Upward includes that a branch being merged takes out; each line names it.
# Drop a line when its branch lands.
PENDING = []

CHECKED_ROOTS = sorted({key.split("/")[0] for key in LIBRARIES} | {"tools"})
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def starts(path, prefix):
    # "DataLib/" is a folder, "Galvor/App/AppEntry.h" one file.
    return path.startswith(prefix)


def library_of(path):
    best = None
    for key in LIBRARIES:
        if path == key or path.startswith(key + "/"):
            if best is None or len(key) > len(best):
                best = key
    return best


def galvor_layer(path):
    folder = galvor_folder(path)
    return GALVOR_LAYERS.index(folder) if folder in GALVOR_LAYERS else None


def reachable(lib):
    """The folders lib links, and what those link in turn."""
    seen, todo = [], list(LIBRARIES[lib])
    while todo:
        item = todo.pop(0)
        if item not in seen:
            seen.append(item)
            todo.extend(LIBRARIES.get(item, []))
    return seen


def check_include(src, inc):
    """An error text, or None when src may include inc."""
    if (src, inc) in PENDING:
        return None
    lib = library_of(src)
    if lib is None:
        return None
    own = lib.split("/")[0] if lib != "tools/bundle" else lib
    if not starts(inc, own + "/"):
        allowed = reachable(lib)
        if not any(starts(inc, a if "/" in a else a + "/") for a in allowed):
            return f"{lib} may not include {inc} (it may include {', '.join([own] + allowed) or 'itself only'})"
        return None
    if own != "Galvor":
        return None
    mine, theirs = galvor_layer(src), galvor_layer(inc)
    if mine is None:
        return f"{src} is in no layer of the game (add its folder to GALVOR_LAYERS)"
    if theirs is None:
        return f"{inc} is in no layer of the game (add its folder to GALVOR_LAYERS)"
    if theirs > mine:
        return (
            f"the {GALVOR_LAYERS[mine]} layer may not include the {GALVOR_LAYERS[theirs]} layer's {inc}"
        )
    return None


def sources(root):
    try:
        out = subprocess.run(
            ["git", "ls-files", "--cached", "--others", "--exclude-standard", "--"] + CHECKED_ROOTS,
            cwd=root, capture_output=True, text=True, check=True,
        ).stdout.split("\n")
        return [p for p in out if SOURCE.search(p)]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for top in CHECKED_ROOTS:
            for folder, _, files in os.walk(os.path.join(root, top)):
                for name in files:
                    rel = os.path.relpath(os.path.join(folder, name), root)
                    if SOURCE.search(rel):
                        found.append(rel)
        return found


def galvor_folder(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "Galvor" else None


def folder_cycles(folders, edges):
    """The groups of folders that include each other, directly or through
    others (strongly connected parts of the include graph), largest first."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(b for (a, b) in edges if a == v):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in folders:
        if v not in index:
            visit(v)
    return sorted(groups, key=len, reverse=True)


def figures(root):
    """Prints includes between the game's folders that go up the folders'
    order, the folders that include each other, and the uses of the
    application global per folder."""
    order = list(GALVOR_LAYERS)
    edges, uses, present = {}, {}, set()
    app_global = re.compile(r"\b(gTandoAppBase|GetGalvorApp)\b")
    for src in sorted(sources(root)):
        mine = galvor_folder(src)
        if mine is None:
            continue
        present.add(mine)
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
            for line in f:
                uses[mine] = uses.get(mine, 0) + len(app_global.findall(line))
                m = INCLUDE.match(line)
                theirs = galvor_folder(m.group(1)) if m else None
                if theirs and theirs != mine:
                    edges[(mine, theirs)] = edges.get((mine, theirs), 0) + 1
    present |= {f for pair in edges for f in pair}
    folders = [f for f in order if f in present] + sorted(present - set(order))
    rank = {f: i for i, f in enumerate(folders)}
    up = {pair: n for pair, n in edges.items() if rank[pair[1]] > rank[pair[0]]}
    print(f"folders, bottom first: {' '.join(folders)}")
    print(f"includes up the folders' order: {sum(up.values())}")
    for (a, b), n in sorted(up.items(), key=lambda item: (rank[item[0][0]], rank[item[0][1]])):
        print(f"  {a} -> {b}: {n}")
    groups = folder_cycles(folders, edges)
    inside = sum(n for (a, b), n in edges.items() for g in groups if a in g and b in g)
    print(f"folders in include cycles: {sum(len(g) for g in groups)} of {len(folders)}, "
          f"includes inside them: {inside}")
    for group in groups:
        print(f"  {' '.join(group)}")
    print(f"uses of the application global (gTandoAppBase, GetGalvorApp): {sum(uses.values())}")
    print("  " + " ".join(f"{f}={uses.get(f, 0)}" for f in folders))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--figures", action="store_true", help="print the game's folders' coupling and stop")
    args = parser.parse_args()
    if args.figures:
        figures(args.root)
        return 0
    errors = []
    for src in sorted(sources(args.root)):
        if src.startswith("tools/") and not src.startswith("tools/bundle/"):
            continue
        with open(os.path.join(args.root, src), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                inc = m.group(1)
                if "/" not in inc:
                    errors.append(f"{src}:{number}: include {inc} from the source root (Folder/...)")
                    continue
                error = check_include(src, inc)
                if error:
                    errors.append(f"{src}:{number}: {error}")
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"{len(errors)} include(s) against the layers (scripts/check-layers.py, docs/ARCHITECTURE.md)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
