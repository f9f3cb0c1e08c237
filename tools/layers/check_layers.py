#!/usr/bin/env python3
"""Checks the include order of src/ against the layers.

A file may include headers of its own layer and of lower ones only:

    1 library  <  2 rendering  <  3 plan, measurement  <  4 drawing, editing, controls, export  <  5 app

The general library includes no desktop stack (GIO, GLib, D-Bus, GTK), and folders of one layer
include each other without cycles (the library's subfolders count as folders of their own).

    check_layers.py [--src DIR]   exits 1 and names each offending include
    check_layers.py --self-test   plants each kind of fault in a scratch tree and expects it found
"""

import argparse
import pathlib
import re
import sys
import tempfile

LAYERS = {
    "library": 1,
    "rendering": 2,
    "plan": 3,
    "measurement": 3,
    "drawing": 4,
    "editing": 4,
    "controls": 4,
    "export": 4,
    "app": 5,
}
DESKTOP_HEADERS = re.compile(r"^(gio|glib|gobject|dbus|gtk|libportal)[/.-]")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SUFFIXES = {".cpp", ".hpp", ".h"}


def folder_of(parts):
    """The folder a path inside src/ counts as: the library's subfolders stand alone."""
    if parts[0] == "library" and len(parts) > 2:
        return "library/" + parts[1]
    return parts[0]


def read_includes(src):
    """(file, line number, including folder, included folder) for each quoted include of a src/ folder,
    and (file, line number, header) for each system header."""
    quoted, system = [], []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        parts = path.relative_to(src).parts
        if len(parts) < 2:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, target = match.groups()
            target_parts = target.split("/")
            if kind == '"' and len(target_parts) > 1 and target_parts[0] in LAYERS:
                quoted.append((path, number, folder_of(parts), folder_of(target_parts)))
            elif kind == "<":
                system.append((path, number, folder_of(parts), target))
    return quoted, system


def layer(folder):
    return LAYERS.get(folder.split("/")[0])


def find_cycles(edges):
    """Cycles among folders of one layer: each as a list of folders, first repeated at the end."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
    cycles, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for succ in sorted(graph.get(node, ())):
            if state.get(succ) == "open":
                cycles.append(stack[stack.index(succ):] + [succ])
            elif succ not in state:
                visit(succ)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def check(src):
    """The faults found, one line each."""
    src = pathlib.Path(src)
    faults = []
    for top in sorted(p.name for p in src.iterdir() if p.is_dir()):
        if top not in LAYERS:
            faults.append(f"src/{top}/: a folder with no layer (add it to the table in {pathlib.Path(__file__).name})")
    quoted, system = read_includes(src)
    same_layer = {}
    for path, number, source, target in quoted:
        where = f"{path.relative_to(src.parent)}:{number}"
        if layer(source) is None or layer(target) is None:
            continue
        if layer(target) > layer(source):
            faults.append(f"{where}: {source} (layer {layer(source)}) includes {target} (layer {layer(target)})")
        elif layer(target) == layer(source) and source != target:
            same_layer.setdefault((source, target), where)
    for path, number, source, header in system:
        if source.startswith("library") and DESKTOP_HEADERS.match(header):
            faults.append(f"{path.relative_to(src.parent)}:{number}: the general library includes the desktop's <{header}>")
    for cycle in find_cycles(same_layer):
        steps = ", ".join(f"{a} -> {b} ({same_layer[(a, b)]})" for a, b in zip(cycle, cycle[1:]))
        faults.append(f"cycle between folders of one layer: {steps}")
    return faults


def self_test():
    """Each planted fault is found, and a sound tree passes."""
    sound = {
        "library/base/A.hpp": "",
        "library/storage/B.hpp": '#include "library/base/A.hpp"\n',
        "rendering/C.hpp": '#include "library/storage/B.hpp"\n',
        "plan/D.hpp": '#include "measurement/E.hpp"\n',
        "measurement/E.hpp": '#include "rendering/C.hpp"\n',
        "app/F.cpp": '#include "plan/D.hpp"\n#include <gio/gio.h>\n',
    }
    planted = {
        "an include of a higher layer": ("rendering/C.hpp", '#include "plan/D.hpp"\n', "includes plan (layer 3)"),
        "a desktop header in the library": ("library/base/A.cpp", "#include <gio/gio.h>\n", "desktop"),
        "a cycle in one layer": ("measurement/E.cpp", '#include "plan/D.hpp"\n', "cycle"),
        "a cycle in the library": ("library/base/A.cpp", '#include "library/storage/B.hpp"\n', "cycle"),
        "a folder with no layer": ("gadgets/G.hpp", "", "no layer"),
    }
    failures = []

    def tree(files):
        folder = tempfile.TemporaryDirectory()
        for name, text in files.items():
            path = pathlib.Path(folder.name, "src", name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return folder

    with tree(sound) as folder:
        faults = check(pathlib.Path(folder, "src"))
        if faults:
            failures.append(f"the sound tree was refused: {faults}")
    for name, (file, text, expected) in planted.items():
        with tree({**sound, file: text}) as folder:
            faults = check(pathlib.Path(folder, "src"))
            if not any(expected in fault for fault in faults):
                failures.append(f"{name} was not found (faults: {faults})")
    for failure in failures:
        print("self-test:", failure)
    if not failures:
        print(f"self-test: the sound tree passes and all {len(planted)} planted faults are found")
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src", default=pathlib.Path(__file__).resolve().parents[2] / "src")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        sys.exit(0 if self_test() else 1)
    faults = check(args.src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        sys.exit(1)
    print("the includes follow the layer order")


if __name__ == "__main__":
    main()
