#!/usr/bin/env python3
"""Writes resources/ButtonsData.plist: the editor's three button trees.

The trees are written here as Python so that the layout reads at a glance; run this script after
changing them, then refresh resources/ButtonsData.md (see tests/controls/ButtonsData.test.cpp).

Layout at a glance (view points, tablet sizes; phones show everything at about two thirds):
- Home corners (button 10, method 1): MENU top left, OPTIONS top centre, EXPORT top right, and the
  catalogue menus of the floor being edited along the bottom (ROOMS, FURNITURE, DRAW on a building
  floor; LAND on the land floor; SKETCH on the sketch floor). The FLOORS tab sits on the left edge.
- Opening a menu hides the other corners (DisableSiblings); tapping it again, or the dimmed plan,
  closes it.
- Catalogues are grids of at most three rows and six columns: the furniture menu first shows its
  room types along the top edge, each opening a grid of symbols below.
- An item's tools stack on the left edge; undo and redo sit on the right edge.
"""

import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "ButtonsData.plist")


def button(bid, label=None, kind=None, children=None, alt=None, method=None, grid=None, pannable=False,
           size=None, disable_siblings=False, special=False, activated=True, reverse=False, stagger=None):
    d = {}
    if kind:
        d["ButtonType"] = kind
    if bid:
        d["ButtonID"] = bid
    if label is not None:
        d["LabelText"] = label
    if alt is not None:
        d["AlternateText"] = alt
    if not activated:
        d["Activated"] = "no"
    if pannable:
        d["Pannable"] = "yes"
    if size:
        d["FontSizeType"] = size
    if disable_siblings:
        d["DisableSiblings"] = "yes"
    if special:
        d["SpecialDistributionMethod"] = "yes"
    if method is not None:
        d["ChildrenDistributionMethod"] = method
    if reverse:
        d["ReverseChildren"] = "yes"
    if stagger is not None:
        d["StaggerChildren"] = "yes" if stagger else "no"
    if grid is not None:
        d["GridX"], d["GridY"] = grid
    if children:
        d["ChildrenButtons"] = children
    return d


def grid_items(items, columns, **kw):
    """Catalogue buttons in a grid, row by row from the top left; a list of lists gives the rows."""
    if items and isinstance(items[0], list):
        return [button(bid, label, pannable=True, grid=(x, y), **kw)
                for y, row in enumerate(items) for x, (bid, label) in enumerate(row)]
    return [button(bid, label, pannable=True, grid=(i % columns, i // columns), **kw)
            for i, (bid, label) in enumerate(items)]


def tools(items):
    return [button(bid, label, alt=alt, size=size) for bid, label, alt, size in items]


# ---- Catalogues ---------------------------------------------------------------------------------

ROOMS = [
    (2001, "LIVING"), (20010, "DINING"), (20011, "KITCHEN"), (2003, "BED 1"), (20030, "BED 2"),
    (2002, "BATHROOM"), (20020, "ENSUITE"), (20021, "WC"), (20022, "LAUNDRY"), (20031, "WALK-IN\nROBE"),
    (2005, "HALL"), (20032, "ROBE"), (2007, "ROOM"), (2004, "GARAGE"), (20040, "DOUBLE\nGARAGE"),
]

FURNITURE = [
    # A bed alone, with one bedside table, with two: one kind of bed per column.
    (10400, "BEDROOM", [
        [(33200, "KING\nBED"), (33201, "QUEEN\nBED"), (33202, "DOUBLE\nBED"), (33203, "SINGLE\nBED"), (33242, "BEDSIDE")],
        [(33210, "KING\n+1 SIDE"), (33220, "QUEEN\n+1 SIDE"), (33230, "DOUBLE\n+1 SIDE"), (33240, "SINGLE\n+1 SIDE")],
        [(33211, "KING\n+2 SIDES"), (33221, "QUEEN\n+2 SIDES"), (33231, "DOUBLE\n+2 SIDES"), (33241, "SINGLE\n+2 SIDES")],
    ], 5),
    (10401, "LIVING", [
        (33300, "ARMCHAIR"), (33301, "2 SEATER"), (33302, "3 SEATER"),
        (33303, "CORNER\nSOFA"), (33330, "MODULAR\nLEFT"), (33331, "MODULAR\nRIGHT"),
    ], 3),
    (10402, "DINING", [
        (33410, "ROUND\n4 SEATS"), (33411, "ROUND\n8 SEATS"), (33420, "SQUARE\n4 SEATS"), (33421, "SQUARE\n8 SEATS"),
        (33430, "TABLE\n6 SEATS"), (33431, "TABLE\n8 SEATS"), (33432, "TABLE\n10 SEATS"),
    ], 4),
    (10403, "KITCHEN", [
        (33500, "SINK"), (33501, "DOUBLE\nSINK"), (33502, "COOKTOP"),
        (33503, "BENCH"), (33504, "L BENCH"), (33505, "U BENCH"),
    ], 3),
    (10404, "BATHROOM", [
        (33600, "BATH"), (33601, "SHOWER"), (33602, "TOILET"), (33603, "BASIN"), (33610, "OVAL\nBASIN"),
    ], 5),
    (10405, "STAIRS\nAND CAR", [
        (33701, "STRAIGHT\nSTAIRS"), (33712, "SHORT\nSTAIRS"), (33710, "U STAIRS"), (33711, "L STAIRS"), (33700, "CAR"),
    ], 5),
    (10406, "DOORS", [
        (33000, "DOOR"), (33001, "DOUBLE\nDOOR"), (33002, "SLIDING\nDOOR"), (33012, "STACKING\nDOOR"),
        (33010, "BIFOLD\nDOOR"), (33013, "CAVITY\nDOOR"), (33011, "OPENING"),
    ], 4),
    (10407, "WINDOWS", [
        (33100, "WINDOW"), (33101, "DOUBLE\nWINDOW"), (33102, "BIFOLD\nWINDOW"),
    ], 3),
]

DRAW = [
    (49011, "SQUARE"), (49012, "OBLONG"), (49010, "TRIANGLE"), (49001, "CIRCLE"), (49002, "OVAL"),
    (49003, "LINE"), (49013, "ARROW"), (49004, "CURVE"), (49014, "CURVED\nARROW"),
    (49005, "TEXT"), (49020, "BLUE\nTEXT"), (49021, "RED\nTEXT"), (49022, "GREEN\nTEXT"),
]


def catalogue(bid, label, children, **kw):
    return button(bid, label, kind="home", method=32, disable_siblings=True, children=children, **kw)


def furniture_menu():
    kinds = []
    for bid, label, items, columns in FURNITURE:
        kinds.append(button(bid, label, method=32, children=grid_items(items, columns)))
    return catalogue(104, "FURNITURE", None) | {"ChildrenDistributionMethod": 6, "ChildrenButtons": kinds}


# ---- Home ---------------------------------------------------------------------------------------

OPTIONS = [
    button(300, "METRIC", alt="IMPERIAL", grid=(0, 0)),
    button(301, "HINTS\nON", alt="HINTS\nOFF", grid=(1, 0)),
    button(305, "GRID\nOPACITY", grid=(2, 0)),
    button(302, "INTERNAL\nWALLS", grid=(0, 1)),
    button(303, "EXTERNAL\nWALLS", grid=(1, 1)),
    button(304, "CEILING\nHEIGHT", grid=(2, 1)),
    button(306, "FURNITURE\nCOLOUR", grid=(1, 2)),
]

EXPORT = [
    button(806, "THIS FLOOR\nONLY", alt="ALL\nFLOORS", grid=(0, 0)),
    button(807, "PDF", alt="PNG\nIMAGES", grid=(1, 0)),
    button(800, "HIGH\nDETAIL", alt="NORMAL\nDETAIL", grid=(2, 0)),
    button(801, "GRID\nSHOWN", alt="NO\nGRID", grid=(3, 0)),
    button(802, "SKETCHES\nSHOWN", alt="NO\nSKETCHES", grid=(0, 1)),
    button(803, "SIZES\nSHOWN", alt="NO\nSIZES", grid=(1, 1)),
    button(804, "SCALE BAR\nSHOWN", alt="NO\nSCALE BAR", grid=(2, 1)),
    button(805, "EXPORT", size="large", grid=(3, 1)),
]

FLOORS = [
    button(607, "SKETCH", kind="floor"),
    button(606, "NEW\nFLOOR", kind="floor"),
    button(605, "FLOOR 5", kind="floor"),
    button(604, "FLOOR 4", kind="floor"),
    button(603, "FLOOR 3", kind="floor"),
    button(602, "FLOOR 2", kind="floor"),
    button(601, "FLOOR 1", kind="floor"),
    button(600, "LAND", kind="floor"),
]

HOME = button(10, "HOME", method=1, children=[
    button(1, "MENU", kind="home", method=5, disable_siblings=True, children=[
        button(200, "PROJECTS", kind="floor"),
        button(102, "ABOUT", kind="floor"),
    ]),
    button(100, "OPTIONS", kind="home", method=32, disable_siblings=True, children=OPTIONS),
    button(101, "EXPORT", kind="home", method=32, disable_siblings=True, children=EXPORT),
    catalogue(103, "ROOMS", grid_items(ROOMS, 5)),
    furniture_menu(),
    catalogue(105, "DRAW", grid_items(DRAW[:5], 5) + [
        button(bid, label, pannable=True, grid=(i, 1)) for i, (bid, label) in enumerate(DRAW[5:9])] + [
        button(bid, label, pannable=True, grid=(i, 2)) for i, (bid, label) in enumerate(DRAW[9:])]),
    # The land and sketch catalogues show only on their own floors (the floor buttons switch them).
    catalogue(106, "LAND", [button(460, "LAND", pannable=True)], activated=False),
    catalogue(107, "SKETCH", [button(470, "IMPORT\nIMAGE")], activated=False),
    button(108, "F\nL\nO\nO\nR\nS", kind="vertical", special=True, method=2, disable_siblings=True, children=FLOORS),
    # Kept for a right-hand tab; not shown.
    button(30010, "INFO", kind="vertical", special=True, activated=False),
])

# ---- Item menus ---------------------------------------------------------------------------------

COPY, ROTATE, STRETCH, DELETE = "COPY", "ROTATE", "RESIZE", "DELETE"
SNAP = ("SNAP\nON", "SNAP\nOFF")

ROOM_MENU = button(20, "ROOM", method=2, children=tools([
    (1000, COPY, None, None), (1001, ROTATE, None, None), (1002, STRETCH, None, None), (1003, "SPLIT\nWALL", None, None),
    (1004, "SHOW\nWALLS", None, None),
]) + [
    button(1005, "LABEL", method=8, children=[
        button(1700, "MOVE\nLABEL"),
        button(1701, "HIDE\nNAME", alt="SHOW\nNAME"),
        button(1702, "RENAME"),
        button(1703, "HIDE\nSIZE", alt="SHOW\nSIZE"),
        button(1704, "CEILING\nHEIGHT"),
    ]),
] + tools([(1006, "FLOOR", None, None), (1007, DELETE, None, None)]))

FITOUT_MENU = button(30, "FURNITURE", method=2, children=tools([
    (29000, COPY, None, None), (29001, ROTATE, None, None), (29007, STRETCH, None, None), (29002, "COLOUR", None, None),
    (29003, "FLIP\nSIDEWAYS", None, None), (29004, "FLIP\nUPRIGHT", None, None), (29005, SNAP[0], SNAP[1], None),
    (29006, DELETE, None, None),
]))

OPENING_MENU = button(40, "OPENING", method=2, children=tools([
    (40000, COPY, None, None), (40001, STRETCH, None, None), (40002, "COLOUR", None, None),
    (40003, "FLIP\nALONG", None, None), (40004, "FLIP\nACROSS", None, None), (40005, DELETE, None, None),
]))

BOX_MENU = button(50, "SHAPE", method=2, children=tools([
    (50000, COPY, None, None), (50001, ROTATE, None, None), (50002, STRETCH, None, None), (50003, "ADD\nCORNER", None, None),
    (50004, "LINE\nWIDTH", None, None), (50005, "NO FILL", "FILL", None), (50006, "FILL\nCOLOUR", None, None),
    (50007, "LINE\nCOLOUR", None, None), (50008, SNAP[0], SNAP[1], None), (50009, DELETE, None, None),
]))

CIRCLE_MENU = button(60, "CIRCLE", method=2, children=tools([
    (60000, COPY, None, None), (60001, ROTATE, None, None), (60002, STRETCH, None, None), (60003, "LINE\nWIDTH", None, None),
    (60004, "NO FILL", "FILL", None), (60005, "FILL\nCOLOUR", None, None), (60006, "LINE\nCOLOUR", None, None),
    (60007, SNAP[0], SNAP[1], None), (60008, DELETE, None, None),
]))

LINE_MENU = button(70, "LINE", method=2, children=tools([
    (70000, COPY, None, None), (70001, ROTATE, None, None), (70002, STRETCH, None, None), (70003, "WIDTH", None, None),
    (70004, "COLOUR", None, None), (70005, "ADD\nFRONT\nARROW", "REMOVE\nFRONT\nARROW", None),
    (70006, "ADD\nBACK\nARROW", "REMOVE\nBACK\nARROW", None), (70007, SNAP[0], SNAP[1], None), (70008, DELETE, None, None),
]))

TEXT_MENU = button(80, "TEXT", method=2, children=tools([
    (80000, COPY, None, None), (80001, "EDIT\nTEXT", None, None), (80002, "TEXT\nSIZE", None, None),
    (80003, "COLOUR", None, None), (80004, SNAP[0], SNAP[1], None), (80005, DELETE, None, None),
]))

SKETCH_MENU = button(90, "SKETCH", method=2, children=tools([
    (90000, ROTATE, None, None), (90001, STRETCH, None, None), (90002, "FADE", None, None), (90003, DELETE, None, None),
]))

MASTER = button(0, kind="popup", method=0, children=[
    HOME, ROOM_MENU, FITOUT_MENU, OPENING_MENU, BOX_MENU, CIRCLE_MENU, LINE_MENU, TEXT_MENU, SKETCH_MENU,
])

FLOOR_EDIT = button(0, kind="popup", method=3, children=[
    button(700, "COPY\nFLOOR"), button(701, "MOVE\nFLOOR"), button(702, "MIRROR\nSIDEWAYS"),
    button(703, "MIRROR\nUPRIGHT"), button(704, "WALL\nCOLOUR"),
    button(705, "FLOOR\nBELOW"), button(706, "DELETE\nFLOOR"),
])

UNDO_REDO = button(0, kind="popup", method=0, children=[
    button(1500, "UNDO", special=True), button(1501, "REDO", special=True),
])


def main():
    data = {"MasterButton": MASTER, "MasterFloorEditButton": FLOOR_EDIT, "MasterUndoRedoButton": UNDO_REDO}
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    with open(out, "wb") as f:
        plistlib.dump(data, f, sort_keys=False)


if __name__ == "__main__":
    main()
