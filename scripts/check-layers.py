#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and fails when an include goes up a layer
or across to a layer it does not use, or when a folder belongs to no layer. The layers form a DAG
(checked), so no cycle can pass between folders of different layers; inside a layer, folders may
use each other (the engine's scenes, drawing, actions and input do). Also fails when a test suite
includes another suite's files (shared fixtures live in tests/support) or a benchmark includes a
test header.

    scripts/check-layers.py [--files]      --files lists every include behind each edge

Each layer's libraries link the same layers in CMake; README.md (Layout) shows the table."""

import os
import re
import sys
from collections import defaultdict

# Bottom to top: name, folders under src/, the layers it uses directly. A layer may include what
# it uses and what those use in turn. A file belongs to the layer of its longest listed folder.
LAYERS = [
    ("engine base", ["engine/base"], []),
    ("engine", ["engine"], ["engine base"]),
    ("host interface", ["host"], []),
    ("bridge", ["app/bridge"], ["engine", "host interface"]),
    ("ui", ["ui"], ["bridge"]),
    ("script", ["story/script"], ["ui"]),
    ("data", ["data"], ["script"]),
    ("stage", ["stage"], ["data"]),
    ("player", ["story/player"], ["stage"]),
    ("voiceclock", ["voiceclock"], ["stage"]),
    ("shell", ["shell"], ["player", "voiceclock"]),
    ("frame", ["app/frame"], ["shell"]),
    ("desktop host", ["host/desktop"], ["engine", "host interface"]),
    ("phone host", ["host/jni"], ["engine base", "host interface"]),
    ("desktop program", ["main"], ["frame", "desktop host"]),
    ("phone program", ["phone"], ["frame", "phone host"]),
]

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".def", ".hpp.in")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def sources(top):
    for directory, _, names in sorted(os.walk(os.path.join(ROOT, top))):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), ROOT)


def includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def resolve(path, name, bases):
    """The repository path an include names: beside the file first, then on the include paths."""
    for base in [os.path.dirname(path)] + bases:
        candidate = os.path.normpath(os.path.join(base, name))
        for spelled in (candidate, candidate + ".in"):
            if os.path.isfile(os.path.join(ROOT, spelled)):
                return spelled
    return None


def layer_table():
    names = [name for name, _, _ in LAYERS]
    uses = {name: set(used) for name, _, used in LAYERS}
    for name, used in uses.items():
        for other in used:
            if other not in names:
                sys.exit(f"check-layers: layer {name!r} uses {other!r}, which is not a layer")
    # Every layer may reach what it uses, transitively; the table itself must be a DAG.
    reach = {}

    def walk(name, trail):
        if name in trail:
            sys.exit("check-layers: the layer table has a cycle: " + " -> ".join(trail + [name]))
        if name not in reach:
            below = set()
            for other in uses[name]:
                below |= {other} | walk(other, trail + [name])
            reach[name] = below
        return reach[name]

    for name in names:
        walk(name, [])
    folders = {folder: name for name, listed, _ in LAYERS for folder in listed}
    return folders, reach


def layer_of(path, folders):
    """(layer, folder) of a path under src/, by the longest listed folder holding it."""
    rel = os.path.relpath(path, "src")
    parts = os.path.dirname(rel).split(os.sep) if os.path.dirname(rel) else []
    for length in range(len(parts), 0, -1):
        folder = "/".join(parts[:length])
        if folder in folders:
            return folders[folder], folder
    return None, "/".join(parts)


def check_src(folders, reach, show_files):
    faults = []
    edges = defaultdict(list)
    for path in sources("src"):
        layer, _ = layer_of(path, folders)
        here = os.path.dirname(os.path.relpath(path, "src")) or "."
        if layer is None:
            faults.append(f"{path}: its folder is in no layer (add it to LAYERS in scripts/check-layers.py)")
            continue
        for number, name in includes(path):
            target = resolve(path, name, ["src"])
            if target is None or not target.startswith("src" + os.sep):
                continue   # a library's or a generated header
            there = os.path.dirname(os.path.relpath(target, "src")) or "."
            other, _ = layer_of(target, folders)
            if there != here:
                edges[(here, there)].append(f"{path}:{number} {name}")
            if other is None or other == layer or other in reach[layer]:
                continue
            way = "up" if layer in reach.get(other, set()) else "across"
            faults.append(f"{path}:{number}: includes {name}: {layer} may not use {other} ({way})")
    print("Folder include graph of src/ (includes per edge):")
    for (here, there), lines in sorted(edges.items()):
        print(f"  {here} -> {there} ({len(lines)})")
        if show_files:
            for line in lines:
                print(f"      {line}")
    return faults


def check_tests_and_benchmarks():
    faults = []
    bases = ["tests", ".", "src"]
    for path in sources("tests"):
        parts = path.split(os.sep)
        own = os.sep.join(parts[:2]) + os.sep   # tests/<suite>/
        for number, name in includes(path):
            target = resolve(path, name, bases)
            if target is None or not target.startswith("tests" + os.sep):
                continue
            if target.startswith(own) or target.startswith(os.path.join("tests", "support") + os.sep):
                continue
            faults.append(f"{path}:{number}: includes {name}, a file of another suite "
                          "(shared fixtures belong in tests/support)")
    for path in sources("bench"):
        for number, name in includes(path):
            target = resolve(path, name, bases)
            if target is not None and target.startswith("tests" + os.sep):
                faults.append(f"{path}:{number}: includes {name}, a test header (benchmarks share bench/support)")
    return faults


def main():
    show_files = "--files" in sys.argv[1:]
    folders, reach = layer_table()
    faults = check_src(folders, reach, show_files) + check_tests_and_benchmarks()
    if faults:
        print(f"\n{len(faults)} include(s) break the layers:")
        for fault in faults:
            print(f"  {fault}")
        return 1
    print("\nEvery include goes down a layer or stays in its own.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
