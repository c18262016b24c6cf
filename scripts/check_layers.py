#!/usr/bin/env python3
"""Checks the direction of every #include in engine/ and game/.

The arrow points one way: app -> game -> engine -> libraries.

  1. engine/ never includes game/ or app/.
  2. An engine module includes only itself and the modules before it in ENGINE_ORDER.
  3. The game folders include each other without cycles.
  4. No game file includes a library the engine wraps (SDL, Box2D, SQLite, the text libraries) or a
     header of the operating system: the game reaches those through the engine's types.

Usage: check_layers.py [--root DIR]   check the tree at DIR (default: this repository)
       check_layers.py --self-test    check that each rule catches a bad include in a copy of the tree
Exits non-zero and lists every offending include when a rule is broken.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Lowest first: a module may include the modules before it, never one after it.
ENGINE_ORDER = [
    "core",      # objects, scenes, time, log, paths, resources
    "tween",     # easing, tweens and sequences
    "store",     # preferences and tables on SQLite
    "input",     # touches, mouse, keys, clipboard, haptics
    "render",    # camera, sprites, textures, particles, the renderer
    "physics",   # bodies, colliders, contacts (Box2D); soft bodies draw their sprite as a mesh
    "text",      # fonts per script, bidirectional text, shaping
    "ui",        # canvases, rectangles, labels, buttons, toggles, scroll views
    "anim",      # animators and clips over world and UI objects
    "audio",     # clips, sources, the low-pass filter
    "platform",  # the main loop, backends, window, signals and files of the system
]

# Game folder cycles that exist today and are being taken apart. Each entry is a set of folders allowed
# to include each other; delete an entry as soon as its cycle is gone (the check says when).
KNOWN_CYCLES: list[set[str]] = []

# Libraries behind the engine, as the game would include them (the part before the first "/", or the
# whole name), and the operating system's own headers.
GAME_FORBIDDEN = re.compile(
    r"^(SDL[^/]*\.h|SDL2/.*|box2d/.*|sqlite3\.h|fribidi.*|fontconfig/.*|hb\.h|harfbuzz/.*"
    r"|unistd\.h|fcntl\.h|signal\.h|execinfo\.h|dirent\.h|dlfcn\.h|pthread\.h|poll\.h|termios\.h"
    r"|pwd\.h|grp\.h|syslog\.h|spawn\.h|sys/.*|netinet/.*|arpa/.*|linux/.*)$"
)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")


def includes(root, layer):
    """Yields (file, line number, quoted?, included path) for every include under root/layer."""
    base = os.path.join(root, layer)
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith(SOURCE_EXT):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield rel, number, m.group(1) == '"', m.group(2)


def folder_of(path):
    """'game/drive/Car.h' -> 'drive'; a file directly in the layer -> '' (the layer's own top)."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else ""


def cycles(graph):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.add(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(component)

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def shortest_cycle(graph, component):
    """The shortest path from a folder of the component back to itself, as a list of folders."""
    best = None
    for start in sorted(component):
        paths, queue = {start: [start]}, [start]
        while queue:
            v = queue.pop(0)
            for w in sorted(graph.get(v, ())):
                if w == start:
                    cycle = paths[v] + [start]
                    if best is None or len(cycle) < len(best):
                        best = cycle
                    queue = []
                    break
                if w in component and w not in paths:
                    paths[w] = paths[v] + [w]
                    queue.append(w)
    return best


def check(root):
    errors = []
    rank = {m: i for i, m in enumerate(ENGINE_ORDER)}

    for rel, number, quoted, target in includes(root, "engine"):
        where = f"{rel}:{number}: includes {target}"
        if not quoted:
            continue
        top = target.split("/")[0]
        if top in ("game", "app"):
            errors.append(f"{where}: the engine never includes {top}/")
        elif top == "engine":
            own, other = folder_of(rel), folder_of(target)
            if own not in rank:
                errors.append(f"{where}: engine/{own} is not in ENGINE_ORDER of scripts/check_layers.py")
            elif other not in rank:
                errors.append(f"{where}: engine/{other} is not in ENGINE_ORDER of scripts/check_layers.py")
            elif rank[other] > rank[own]:
                errors.append(f"{where}: engine/{own} comes before engine/{other} and may not include it")

    graph = {}
    for rel, number, quoted, target in includes(root, "game"):
        where = f"{rel}:{number}: includes {target}"
        if GAME_FORBIDDEN.match(target):
            errors.append(f"{where}: game code reaches libraries and the system through the engine")
        elif quoted and target.startswith("app/"):
            errors.append(f"{where}: the game never includes app/")
        elif quoted and target.startswith("game/"):
            own, other = folder_of(rel), folder_of(target)
            if own != other:
                graph.setdefault(own or "(top)", set()).add(other or "(top)")

    known = [set(c) for c in KNOWN_CYCLES]
    found = cycles(graph)
    for component in found:
        if any(component <= k for k in known):
            continue
        errors.append(f"game folders include each other in a cycle: {' -> '.join(shortest_cycle(graph, component))}"
                      f" (folders caught in it: {', '.join(sorted(component))})")
    for k in known:
        if not any(k <= c for c in found):
            print(f"check_layers: the known cycle {sorted(k)} is gone: delete it from KNOWN_CYCLES",
                  file=sys.stderr)
    return errors


# Each case adds one line to one file of a copy of the tree; the check must then fail.
SELF_TEST_CASES = [
    ("engine includes game", "engine/core/World.h", '#include "game/core/Utilities.h"'),
    ("engine module out of order", "engine/core/World.h", '#include "engine/ui/Canvas.h"'),
    ("engine module not in the order", "engine/newmodule/Thing.h", '#include "engine/core/World.h"'),
    ("game folders in a cycle", "game/core/Utilities.h", '#include "game/scenes/SceneKit.h"'),
    ("game includes SDL", "game/core/Utilities.h", "#include <SDL.h>"),
    ("game includes Box2D", "game/drive/New.cpp", "#include <box2d/box2d.h>"),
    ("game includes SQLite", "game/core/Utilities.h", "#include <sqlite3.h>"),
    ("game includes a system header", "game/services/New.cpp", "#include <sys/stat.h>"),
]


def self_test():
    here = os.path.abspath(__file__)
    repo = os.path.dirname(os.path.dirname(here))
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, path, line in [("unchanged tree", None, None)] + SELF_TEST_CASES:
            copy = os.path.join(tmp, "tree")
            shutil.rmtree(copy, ignore_errors=True)
            for layer in ("engine", "game"):
                shutil.copytree(os.path.join(repo, layer), os.path.join(copy, layer))
            if path:
                target = os.path.join(copy, path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "a", encoding="utf-8") as f:
                    f.write("\n" + line + "\n")
            result = subprocess.run([sys.executable, here, "--root", copy], capture_output=True, text=True)
            expected_ok = path is None
            if (result.returncode == 0) != expected_ok:
                failures.append(f"{name}: exit {result.returncode}, expected {'0' if expected_ok else 'non-zero'}"
                                f"\n{result.stdout}{result.stderr}")
    for f in failures:
        print(f"check_layers self-test: {f}", file=sys.stderr)
    if not failures:
        print(f"check_layers self-test: {len(SELF_TEST_CASES)} bad includes caught, the tree passes")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description="Checks the direction of every #include.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    errors = check(args.root)
    for e in errors:
        print(e)
    if errors:
        print(f"check_layers: {len(errors)} include(s) break the layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
