#!/usr/bin/env python3
"""Writes resources/ButtonsData.plist, the editor's three button trees, and src/plan/FPButtonIDs.hpp,
the named constants of their IDs that the code uses (every button with an ID has a name: catalogue
buttons are named after their label, the others by hand).

The trees are written here as Python so that the layout reads at a glance; run this script after
changing them (or build the target buttons-data), then refresh resources/ButtonsData.md (see
tests/controls/ButtonsDataReference.test.cpp). With --check it only says whether both files are current.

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
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "ButtonsData.plist")
IDS_OUT = os.path.join(HERE, "..", "..", "src", "plan", "FPButtonIDs.hpp")

# (ID, constant name) of every button, in the order the trees are written.
NAMES = []


def new_item_name(bid, label, pannable):
    """A catalogue button is named after the item it makes: "KING\n+1 SIDE" is kNewKing1Side."""
    if not pannable:
        raise SystemExit(f"button {bid} ({label!r}) needs a name")
    words = re.findall(r"[A-Za-z0-9]+", label)
    return "kNew" + "".join(w.capitalize() for w in words)


def button(bid, label=None, kind=None, children=None, alt=None, method=None, grid=None, pannable=False,
           size=None, disable_siblings=False, special=False, activated=True, reverse=False, stagger=None, name=None):
    if bid:
        NAMES.append((bid, name or new_item_name(bid, label, pannable)))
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
    return [button(bid, label, alt=alt, size=size, name=name) for name, bid, label, alt, size in items]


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
    ], 5, "kFurnitureBedroom"),
    (10401, "LIVING", [
        (33300, "ARMCHAIR"), (33301, "2 SEATER"), (33302, "3 SEATER"),
        (33303, "CORNER\nSOFA"), (33330, "MODULAR\nLEFT"), (33331, "MODULAR\nRIGHT"),
    ], 3, "kFurnitureLiving"),
    (10402, "DINING", [
        (33410, "ROUND\n4 SEATS"), (33411, "ROUND\n8 SEATS"), (33420, "SQUARE\n4 SEATS"), (33421, "SQUARE\n8 SEATS"),
        (33430, "TABLE\n6 SEATS"), (33431, "TABLE\n8 SEATS"), (33432, "TABLE\n10 SEATS"),
    ], 4, "kFurnitureDining"),
    (10403, "KITCHEN", [
        (33500, "SINK"), (33501, "DOUBLE\nSINK"), (33502, "COOKTOP"),
        (33503, "BENCH"), (33504, "L BENCH"), (33505, "U BENCH"),
    ], 3, "kFurnitureKitchen"),
    (10404, "BATHROOM", [
        (33600, "BATH"), (33601, "SHOWER"), (33602, "TOILET"), (33603, "BASIN"), (33610, "OVAL\nBASIN"),
    ], 5, "kFurnitureBathroom"),
    (10405, "STAIRS\nAND CAR", [
        (33701, "STRAIGHT\nSTAIRS"), (33712, "SHORT\nSTAIRS"), (33710, "U STAIRS"), (33711, "L STAIRS"), (33700, "CAR"),
    ], 5, "kFurnitureStairsAndCar"),
    (10406, "DOORS", [
        (33000, "DOOR"), (33001, "DOUBLE\nDOOR"), (33002, "SLIDING\nDOOR"), (33012, "STACKING\nDOOR"),
        (33010, "BIFOLD\nDOOR"), (33013, "CAVITY\nDOOR"), (33011, "OPENING"),
    ], 4, "kFurnitureDoors"),
    (10407, "WINDOWS", [
        (33100, "WINDOW"), (33101, "DOUBLE\nWINDOW"), (33102, "BIFOLD\nWINDOW"),
    ], 3, "kFurnitureWindows"),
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
    for bid, label, items, columns, name in FURNITURE:
        kinds.append(button(bid, label, method=32, children=grid_items(items, columns), name=name))
    return catalogue(104, "FURNITURE", None, name="kFurnitureCatalogue") | {"ChildrenDistributionMethod": 6, "ChildrenButtons": kinds}


# ---- Home ---------------------------------------------------------------------------------------

OPTIONS = [
    button(300, "METRIC", alt="IMPERIAL", grid=(0, 0), name="kUnits"),
    button(301, "HINTS\nON", alt="HINTS\nOFF", grid=(1, 0), name="kHints"),
    button(305, "GRID\nOPACITY", grid=(2, 0), name="kGridOpacity"),
    button(302, "INTERNAL\nWALLS", grid=(0, 1), name="kInternalThickness"),
    button(303, "EXTERNAL\nWALLS", grid=(1, 1), name="kExternalThickness"),
    button(304, "CEILING\nHEIGHT", grid=(2, 1), name="kCeilingHeight"),
    button(306, "FURNITURE\nCOLOUR", grid=(1, 2), name="kDefaultFitoutColour"),
]

EXPORT = [
    button(806, "THIS FLOOR\nONLY", alt="ALL\nFLOORS", grid=(0, 0), name="kExportCurrentFloorOnly"),
    button(807, "PDF", alt="PNG\nIMAGES", grid=(1, 0), name="kExportAsPDF"),
    button(800, "HIGH\nDETAIL", alt="NORMAL\nDETAIL", grid=(2, 0), name="kExportHighRes"),
    button(801, "GRID\nSHOWN", alt="NO\nGRID", grid=(3, 0), name="kExportShowGrid"),
    button(802, "SKETCHES\nSHOWN", alt="NO\nSKETCHES", grid=(0, 1), name="kExportShowSketches"),
    button(803, "SIZES\nSHOWN", alt="NO\nSIZES", grid=(1, 1), name="kExportShowDimensions"),
    button(804, "SCALE BAR\nSHOWN", alt="NO\nSCALE BAR", grid=(2, 1), name="kExportShowScaleBar"),
    button(805, "EXPORT", size="large", grid=(3, 1), name="kStartExport"),
]

FLOORS = [
    button(607, "SKETCH", kind="floor", name="kSketchFloor"),
    button(606, "NEW\nFLOOR", kind="floor", name="kNewFloor"),
    button(605, "FLOOR 5", kind="floor", name="kFloor5"),
    button(604, "FLOOR 4", kind="floor", name="kFloor4"),
    button(603, "FLOOR 3", kind="floor", name="kFloor3"),
    button(602, "FLOOR 2", kind="floor", name="kFloor2"),
    button(601, "FLOOR 1", kind="floor", name="kFloor1"),
    button(600, "LAND", kind="floor", name="kLandFloor"),
]

HOME = button(10, "HOME", method=1, name="kHomeMenu", children=[
    button(1, "MENU", kind="home", method=5, disable_siblings=True, name="kMainMenu", children=[
        button(200, "PROJECTS", kind="floor", name="kExitToProjects"),
        button(102, "ABOUT", kind="floor", name="kAbout"),
    ]),
    button(100, "OPTIONS", kind="home", method=32, disable_siblings=True, children=OPTIONS, name="kOptionsMenu"),
    button(101, "EXPORT", kind="home", method=32, disable_siblings=True, children=EXPORT, name="kExportMenu"),
    catalogue(103, "ROOMS", grid_items(ROOMS, 5), name="kRoomCatalogue"),
    furniture_menu(),
    catalogue(105, "DRAW", grid_items(DRAW[:5], 5) + [
        button(bid, label, pannable=True, grid=(i, 1)) for i, (bid, label) in enumerate(DRAW[5:9])] + [
        button(bid, label, pannable=True, grid=(i, 2)) for i, (bid, label) in enumerate(DRAW[9:])], name="kDrawCatalogue"),
    # The land and sketch catalogues show only on their own floors (the floor buttons switch them).
    catalogue(106, "LAND", [button(460, "LAND", pannable=True)], activated=False, name="kLandCatalogue"),
    catalogue(107, "SKETCH", [button(470, "IMPORT\nIMAGE", name="kImportSketch")], activated=False, name="kSketchCatalogue"),
    button(108, "F\nL\nO\nO\nR\nS", kind="vertical", special=True, method=2, disable_siblings=True, children=FLOORS,
           name="kFloorsMenu"),
    # Kept for a right-hand tab; not shown.
    button(30010, "INFO", kind="vertical", special=True, activated=False, name="kInfoTab"),
])

# ---- Item menus ---------------------------------------------------------------------------------

COPY, ROTATE, STRETCH, DELETE = "COPY", "ROTATE", "RESIZE", "DELETE"
SNAP = ("SNAP\nON", "SNAP\nOFF")

ROOM_MENU = button(20, "ROOM", method=2, name="kRoomMenu", children=tools([
    ("kRoomCopy", 1000, COPY, None, None), ("kRoomRotate", 1001, ROTATE, None, None),
    ("kRoomStretch", 1002, STRETCH, None, None), ("kRoomSplitWall", 1003, "SPLIT\nWALL", None, None),
    ("kRoomWallVisibility", 1004, "SHOW\nWALLS", None, None),
]) + [
    button(1005, "LABEL", method=8, name="kRoomLabelMenu", children=[
        button(1700, "MOVE\nLABEL", name="kRoomMoveLabel"),
        button(1701, "HIDE\nNAME", alt="SHOW\nNAME", name="kRoomName"),
        button(1702, "RENAME", name="kRoomRename"),
        button(1703, "HIDE\nSIZE", alt="SHOW\nSIZE", name="kRoomSize"),
        button(1704, "CEILING\nHEIGHT", name="kRoomCeilingHeight"),
    ]),
] + tools([("kRoomSurface", 1006, "FLOOR", None, None), ("kRoomDelete", 1007, DELETE, None, None)]))

FITOUT_MENU = button(30, "FURNITURE", method=2, name="kFitoutMenu", children=tools([
    ("kFitoutCopy", 29000, COPY, None, None), ("kFitoutRotate", 29001, ROTATE, None, None),
    ("kFitoutStretch", 29007, STRETCH, None, None), ("kFitoutColour", 29002, "COLOUR", None, None),
    ("kFitoutFlipHorizontal", 29003, "FLIP\nSIDEWAYS", None, None), ("kFitoutFlipVertical", 29004, "FLIP\nUPRIGHT", None, None),
    ("kFitoutSnap", 29005, SNAP[0], SNAP[1], None), ("kFitoutDelete", 29006, DELETE, None, None),
]))

OPENING_MENU = button(40, "OPENING", method=2, name="kOpeningMenu", children=tools([
    ("kOpeningCopy", 40000, COPY, None, None), ("kOpeningStretch", 40001, STRETCH, None, None),
    ("kOpeningColour", 40002, "COLOUR", None, None), ("kOpeningFlipParallel", 40003, "FLIP\nALONG", None, None),
    ("kOpeningFlipPerpendicular", 40004, "FLIP\nACROSS", None, None), ("kOpeningDelete", 40005, DELETE, None, None),
]))

BOX_MENU = button(50, "SHAPE", method=2, name="kBoxMenu", children=tools([
    ("kBoxCopy", 50000, COPY, None, None), ("kBoxRotate", 50001, ROTATE, None, None),
    ("kBoxStretch", 50002, STRETCH, None, None), ("kBoxAddCorner", 50003, "ADD\nCORNER", None, None),
    ("kBoxLineWidth", 50004, "LINE\nWIDTH", None, None), ("kBoxFill", 50005, "NO FILL", "FILL", None),
    ("kBoxFillColour", 50006, "FILL\nCOLOUR", None, None), ("kBoxLineColour", 50007, "LINE\nCOLOUR", None, None),
    ("kBoxSnap", 50008, SNAP[0], SNAP[1], None), ("kBoxDelete", 50009, DELETE, None, None),
]))

CIRCLE_MENU = button(60, "CIRCLE", method=2, name="kCircleMenu", children=tools([
    ("kCircleCopy", 60000, COPY, None, None), ("kCircleRotate", 60001, ROTATE, None, None),
    ("kCircleStretch", 60002, STRETCH, None, None), ("kCircleLineWidth", 60003, "LINE\nWIDTH", None, None),
    ("kCircleFill", 60004, "NO FILL", "FILL", None), ("kCircleFillColour", 60005, "FILL\nCOLOUR", None, None),
    ("kCircleLineColour", 60006, "LINE\nCOLOUR", None, None), ("kCircleSnap", 60007, SNAP[0], SNAP[1], None),
    ("kCircleDelete", 60008, DELETE, None, None),
]))

LINE_MENU = button(70, "LINE", method=2, name="kLineMenu", children=tools([
    ("kLineCopy", 70000, COPY, None, None), ("kLineRotate", 70001, ROTATE, None, None),
    ("kLineStretch", 70002, STRETCH, None, None), ("kLineWidth", 70003, "WIDTH", None, None),
    ("kLineColour", 70004, "COLOUR", None, None),
    ("kLineArrowheadFront", 70005, "ADD\nFRONT\nARROW", "REMOVE\nFRONT\nARROW", None),
    ("kLineArrowheadBack", 70006, "ADD\nBACK\nARROW", "REMOVE\nBACK\nARROW", None),
    ("kLineSnap", 70007, SNAP[0], SNAP[1], None), ("kLineDelete", 70008, DELETE, None, None),
]))

TEXT_MENU = button(80, "TEXT", method=2, name="kTextMenu", children=tools([
    ("kTextCopy", 80000, COPY, None, None), ("kTextEdit", 80001, "EDIT\nTEXT", None, None),
    ("kTextSize", 80002, "TEXT\nSIZE", None, None), ("kTextColour", 80003, "COLOUR", None, None),
    ("kTextSnap", 80004, SNAP[0], SNAP[1], None), ("kTextDelete", 80005, DELETE, None, None),
]))

SKETCH_MENU = button(90, "SKETCH", method=2, name="kSketchMenu", children=tools([
    ("kSketchRotate", 90000, ROTATE, None, None), ("kSketchStretch", 90001, STRETCH, None, None),
    ("kSketchFade", 90002, "FADE", None, None), ("kSketchDelete", 90003, DELETE, None, None),
]))

MASTER = button(0, kind="popup", method=0, children=[
    HOME, ROOM_MENU, FITOUT_MENU, OPENING_MENU, BOX_MENU, CIRCLE_MENU, LINE_MENU, TEXT_MENU, SKETCH_MENU,
])

FLOOR_EDIT = button(0, kind="popup", method=3, children=[
    button(700, "COPY\nFLOOR", name="kCopyFloor"), button(701, "MOVE\nFLOOR", name="kMoveFloor"),
    button(702, "MIRROR\nSIDEWAYS", name="kMirrorFloorVertical"), button(703, "MIRROR\nUPRIGHT", name="kMirrorFloorHorizontal"),
    button(704, "WALL\nCOLOUR", name="kFloorWallColour"), button(705, "FLOOR\nBELOW", name="kFloorBelowOpacity"),
    button(706, "DELETE\nFLOOR", name="kDeleteFloor"),
])

UNDO_REDO = button(0, kind="popup", method=0, children=[
    button(1500, "UNDO", special=True, name="kUndo"), button(1501, "REDO", special=True, name="kRedo"),
])


def ids_header():
    ids = {}
    for bid, name in NAMES:
        if name in ids.values() or bid in ids:
            raise SystemExit(f"button {bid} or the name {name} comes twice")
        ids[bid] = name
    lines = [
        "// Written by tools/buttons/buttons_data.py from the same trees as resources/ButtonsData.plist:",
        "// change the trees there and run it again. Do not edit.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace FPButtonID {",
        "",
    ]
    lines += [f"inline constexpr std::int64_t {name} = {bid};" for bid, name in NAMES]
    lines += ["", "// Every ID above, in the order of the trees.", "inline constexpr std::int64_t kAll[] = {"]
    lines += [f"    {name}," for _, name in NAMES]
    lines += ["};", "", "} // namespace FPButtonID", ""]
    return "\n".join(lines)


def plist_bytes():
    data = {"MasterButton": MASTER, "MasterFloorEditButton": FLOOR_EDIT, "MasterUndoRedoButton": UNDO_REDO}
    return plistlib.dumps(data, sort_keys=False)


def main():
    """Writes the plist and the header; with --check, only says whether both are up to date."""
    outputs = {OUT: plist_bytes(), IDS_OUT: ids_header().encode()}
    if sys.argv[1:] == ["--check"]:
        stale = [path for path, data in outputs.items() if not os.path.exists(path) or open(path, "rb").read() != data]
        for path in stale:
            print(f"{os.path.normpath(path)} is out of date: run {os.path.relpath(__file__)}", file=sys.stderr)
        sys.exit(1 if stale else 0)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
