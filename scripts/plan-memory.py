#!/usr/bin/env python3
"""Peak memory and time of `tessaly info` and `tessaly render` on large plans.

Writes plans of N rooms of K corners (and a furnished plan near the file cap) into a folder, runs
both commands on each under /usr/bin/time -v and prints, per plan, the file size, the peak resident
set size above the program's own (that of an empty plan) as a multiple of the file size, and the
wall-clock time. Loading a plan should cost at most about four times its file.

    scripts/plan-memory.py [--tessaly build/release/tessaly] [--plans DIR] [--only NAME,...]

Use a release build: a sanitised one measures the sanitiser.
"""

import argparse
import copy
import math
import os
import plistlib
import re
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILE_CAP = 64 * 1024 * 1024


def single(value):
    """Plan reals are stored in single precision, and written as the double they widen to."""
    return struct.unpack("f", struct.pack("f", value))[0]


def vertex(x, y):
    return {"x": single(x), "y": single(y)}


def room(name, corners):
    return {"ClassString": "FPRoom", "Name": name, "Polygon": {"PolygonVertices": corners}}


def plan_of_floors(floors):
    return {"BuildingFloors": [{"Rooms": rooms} for rooms in floors]}


def plain_rooms(count):
    """Rectangles of 4 x 3.5 m side by side, sharing their walls, in a grid about twice as wide as deep."""
    columns = max(1, int(math.sqrt(count * 2)))
    rooms = []
    for i in range(count):
        x, y = (i % columns) * 4.0, (i // columns) * 3.5
        corners = [vertex(x, y), vertex(x + 4, y), vertex(x + 4, y + 3.5), vertex(x, y + 3.5)]
        rooms.append(room("ROOM %d" % (i + 1), corners))
    return plan_of_floors([rooms])


def round_rooms(count, corners):
    """Rooms of many corners (regular polygons of 5 m radius), apart from each other."""
    columns = max(1, int(math.sqrt(count)))
    rooms = []
    for i in range(count):
        cx, cy = (i % columns) * 12.0, (i // columns) * 12.0
        outline = [vertex(cx + 5 * math.cos(2 * math.pi * k / corners), cy + 5 * math.sin(2 * math.pi * k / corners))
                   for k in range(corners)]
        rooms.append(room("ROUND %d" % (i + 1), outline))
    return plan_of_floors([rooms])


def furnished_rooms(target_bytes):
    """The furnished flat of the test fixtures repeated in a grid until the file nears the target."""
    with open(os.path.join(ROOT, "tests/fixtures/plans/two-bedroom-flat.plist"), "rb") as f:
        flat = plistlib.load(f)["BuildingFloors"][0]["Rooms"]
    flat_bytes = len(plistlib.dumps(plan_of_floors([flat])))
    copies = max(1, int(target_bytes / flat_bytes))
    columns = max(1, int(math.sqrt(copies)))
    rooms = []
    for c in range(copies):
        dx, dy = (c % columns) * 20.0, (c // columns) * 20.0
        for r in flat:
            moved = copy.deepcopy(r)
            shift_outlines(moved, dx, dy)
            moved["Name"] = "%s %d" % (r["Name"], c + 1)
            rooms.append(moved)
    return plan_of_floors([rooms])


def shift_outlines(value, dx, dy):
    """Moves every outline vertex (label offsets are relative and stay)."""
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "PolygonVertices":
                for v in item:
                    v["x"], v["y"] = single(v["x"] + dx), single(v["y"] + dy)
            else:
                shift_outlines(item, dx, dy)
    elif isinstance(value, list):
        for item in value:
            shift_outlines(item, dx, dy)


def round_rooms_under_cap(corners):
    """As many rooms of the given corners as fit in the file cap, up to 1,000."""
    probe = len(plistlib.dumps(round_rooms(4, corners)))
    count = min(1000, int(FILE_CAP * 0.97 / (probe / 4)))
    return round_rooms(count, corners)


PLANS = [
    ("empty", lambda: plan_of_floors([[]])),
    ("rooms-2000", lambda: plain_rooms(2000)),
    ("rooms-20000", lambda: plain_rooms(20000)),
    ("round-1000x1000", lambda: round_rooms_under_cap(1000)),
    ("furnished-cap", lambda: furnished_rooms(FILE_CAP * 0.95)),
    # Plans of small rooms written without indentation, the densest a floor gets under the file cap
    # (about 140,000 rooms), and at the limit of rooms and items a floor may hold.
    ("dense-60000", lambda: plain_rooms(60000)),
    ("dense-140000", lambda: plain_rooms(140000)),
]


def write_plans(folder, names):
    os.makedirs(folder, exist_ok=True)
    paths = {}
    for name, make in PLANS:
        if name not in names:
            continue
        path = os.path.join(folder, name + ".plist")
        if not os.path.exists(path):
            data = plistlib.dumps(make(), sort_keys=False)
            if name.startswith("dense-"):
                data = re.sub(rb"\n\t*", b"", data)
            with open(path, "wb") as f:
                f.write(data)
        paths[name] = path
    return paths


def measure(command, home):
    env = dict(os.environ, TESSALY_HOME=home)
    result = subprocess.run(["/usr/bin/time", "-v"] + command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    clock = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", result.stderr)
    seconds = int(clock.group(1) or 0) * 3600 + int(clock.group(2)) * 60 + float(clock.group(3))
    status = re.search(r"Exit status: (\d+)", result.stderr)
    return int(rss.group(1)) * 1024, seconds, int(status.group(1)) if status else result.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tessaly", default=os.path.join(ROOT, "build/release/tessaly"))
    parser.add_argument("--plans", default=os.path.join(tempfile.gettempdir(), "tessaly-plan-memory"))
    parser.add_argument("--only", help="comma-separated plan names (the empty plan is always measured)")
    args = parser.parse_args()

    names = [name for name, _ in PLANS]
    if args.only:
        names = ["empty"] + [n for n in args.only.split(",") if n in names and n != "empty"]
    paths = write_plans(args.plans, names)
    home = tempfile.mkdtemp(prefix="tessaly-plan-memory-home-")
    png = os.path.join(home, "render.png")

    rows = []
    for name in names:
        path = paths[name]
        size = os.path.getsize(path)
        info = measure([args.tessaly, "info", path], home)
        render = measure([args.tessaly, "render", path, "-o", png], home)
        rows.append((name, size, info, render))

    base_info, base_render = rows[0][2][0], rows[0][3][0]
    print("%-18s %9s | %9s %6s %7s %4s | %9s %6s %7s %4s" % ("plan", "file MB", "info MB", "x file", "s", "exit",
                                                             "render MB", "x file", "s", "exit"))
    for name, size, info, render in rows:
        def ratio(rss, base):
            return "%6.2f" % ((rss - base) / size) if name != "empty" else "     -"
        print("%-18s %9.2f | %9.1f %s %7.2f %4d | %9.1f %s %7.2f %4d" % (
            name, size / 1e6, info[0] / 1e6, ratio(info[0], base_info), info[1], info[2],
            render[0] / 1e6, ratio(render[0], base_render), render[1], render[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
