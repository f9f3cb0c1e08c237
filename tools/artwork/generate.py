#!/usr/bin/env python3
"""Writes every artwork SVG of resources/artwork, and catalogue.tsv with the item sizes drawn.

Run from anywhere: python3 tools/artwork/generate.py [OUTPUT_DIR]
The SVG files are committed; run this again after changing a drawing and commit both.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import plan_symbols  # noqa: E402
import ui_images  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "artwork")
    out = os.path.normpath(out)
    os.makedirs(out, exist_ok=True)

    written = []
    rows = ["# name\twidth_m\tdepth_m\tkind"]
    for kind, table in (("opening", plan_symbols.OPENINGS), ("fitout", plan_symbols.FITOUTS)):
        for name, width_m, depth_m, draw in table:
            drawing = plan_symbols.draw_symbol(draw, width_m, depth_m)
            written.append((name, drawing.svg(name)))
            rows.append(f"{name}\t{width_m}\t{depth_m}\t{kind}")
    for name, drawing in ui_images.button_images() + ui_images.other_images():
        written.append((name, drawing.svg(name)))

    for name, text in written:
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(out, "catalogue.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")
    print(f"{len(written)} images written to {out}")


if __name__ == "__main__":
    main()
