#!/usr/bin/env python3
"""Checks that src/ keeps its layers: each folder includes only the folders below it, raylib stays out of
the raylib-free layers, no two modules include each other, directly or round a longer circle, and the
build agrees: each layer's CMake library (KV_<LAYER>_SOURCES in the CMakeLists.txt beside SRC_DIR, when
there is one) builds that layer's sources only, and every source is built.

    scripts/check-layers.py [SRC_DIR]      exit status 1 and one line per fault when a rule is broken

A module is a .cpp with its .h; "a includes b" when either of a's files includes b's header."""
import os
import re
import sys

# Bottom to top. Each layer may include itself and the layers listed for it.
LAYERS = {
    "platform": [],
    "model": ["platform"],
    "actions": ["platform", "model"],
    "ui": ["platform"],
    "screens": ["platform", "model", "actions", "ui"],
    "app": ["platform", "model", "actions", "ui", "screens"],
}
RAYLIB_HEADERS = {"raylib.h", "rlgl.h", "raymath.h"}
RAYLIB_LAYERS = {"ui", "screens", "app"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_LIST = re.compile(r"set\(KV_([A-Z]+)_SOURCES\b([^)]*)\)")
SOURCE_PATH = re.compile(r"src/([A-Za-z0-9_]+)/([A-Za-z0-9_.]+\.cpp)")


def check_build(cmake_path, files):
    """Each layer's source list holds its own folder's sources; every source is built somewhere."""
    faults = []
    with open(cmake_path, encoding="utf-8") as f:
        text = f.read()
    lists = {name.lower(): body for name, body in SOURCE_LIST.findall(text)}
    for layer in LAYERS:
        if layer not in lists:
            faults.append(f"CMakeLists.txt: no KV_{layer.upper()}_SOURCES, the {layer}/ library's sources")
            continue
        for folder, name in SOURCE_PATH.findall(lists[layer]):
            if folder != layer:
                faults.append(f"CMakeLists.txt: KV_{layer.upper()}_SOURCES builds {folder}/{name} into the {layer}/ library")
    built = {f"{folder}/{name}" for folder, name in SOURCE_PATH.findall(text)}
    for name, layer in sorted(files.items()):
        if name.endswith(".cpp") and f"{layer}/{name}" not in built:
            faults.append(f"{layer}/{name}: built by nothing in CMakeLists.txt")
    return faults


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    faults = []
    files = {}  # file name -> layer
    for layer in os.listdir(src):
        path = os.path.join(src, layer)
        if not os.path.isdir(path):
            faults.append(f"{layer}: every source lives in a layer's folder")
            continue
        if layer not in LAYERS:
            faults.append(f"{layer}/: not a layer ({', '.join(LAYERS)})")
            continue
        for name in os.listdir(path):
            if name.endswith((".cpp", ".h")):
                if name in files:
                    faults.append(f"{name}: in both {files[name]}/ and {layer}/")
                files[name] = layer

    edges = {}  # module -> modules it includes
    for name, layer in sorted(files.items()):
        module = os.path.splitext(name)[0]
        with open(os.path.join(src, layer, name), encoding="utf-8") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            if header in RAYLIB_HEADERS:
                if layer not in RAYLIB_LAYERS:
                    faults.append(f"{layer}/{name}: includes {header}, but {layer}/ is raylib-free")
                continue
            if header not in files:
                faults.append(f"{layer}/{name}: includes {header}, which is no header of src/")
                continue
            other = files[header]
            if other != layer and other not in LAYERS[layer]:
                faults.append(f"{layer}/{name}: includes {other}/{header}, a layer above or beside {layer}/")
            target = os.path.splitext(header)[0]
            if target != module:
                edges.setdefault(module, set()).add(target)

    # Circles, by a depth-first walk that reports each one once, from its first module in name order.
    seen, on_path, path = set(), set(), []

    def walk(m):
        seen.add(m)
        on_path.add(m)
        path.append(m)
        for n in sorted(edges.get(m, ())):
            if n in on_path:
                circle = path[path.index(n):] + [n]
                faults.append("include circle: " + " -> ".join(circle))
            elif n not in seen:
                walk(n)
        path.pop()
        on_path.discard(m)

    for m in sorted(edges):
        if m not in seen:
            walk(m)

    cmake = os.path.join(src, "..", "CMakeLists.txt")
    if os.path.isfile(cmake):
        faults += check_build(cmake, files)

    for f in faults:
        print(f)
    if not faults:
        print(f"layers: {len(files)} files in {len(set(files.values()))} layers, no circle")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
