"""Plan-view symbols of the openings and fitouts.

Every symbol is drawn in millimetres on the item's own rectangle (x to the right along the item's width,
y downwards across its depth), so the drawing fills the rectangle the item is stretched over. Lines are
black with one stroke weight; secondary marks (swing arcs, folds, hidden edges) use opacity, so the tint
added by the symbol shader colours every mark alike.

Conventions, so that families agree with each other:
- openings: the wall's centre line runs along y = depth / 2; doors swing and bifolds fold to the upper
  side (y < depth / 2); window sills project on the lower (outer) side; walls are taken as 230 thick.
- furniture: the back (wall side) is at the top; beds have their head at the left.
"""

import math

from svg import Drawing, circle_path, rounded_rect_path, rotate_point

STROKE = 20.0           # mm: the one stroke weight of the plan symbols
HALF = STROKE / 2.0     # outlines are inset by half a stroke so nothing is cut at the rectangle's edge
LIGHT = 0.5             # opacity of secondary marks
PIXELS_PER_MM = 0.25    # document size: 250 pixels per metre
WALL = 230.0            # wall thickness assumed by window and opening symbols (the external default)


def new_drawing(width, depth):
    return Drawing(width, depth, STROKE, PIXELS_PER_MM)


def leaf(d, x0, y0, x1, y1, thickness, side=1.0, **style):
    """A door or window leaf: a thin rectangle along (x0, y0)-(x1, y1), thickness to one side."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy * side * thickness, ux * side * thickness
    d.polyline([(x0, y0), (x1, y1), (x1 + nx, y1 + ny), (x0 + nx, y0 + ny)], closed=True, **style)


def arrow(d, points, head=90.0, **style):
    """A polyline with an open arrowhead at its last point."""
    d.polyline(points, **style)
    (xa, ya), (xb, yb) = points[-2], points[-1]
    angle = math.atan2(yb - ya, xb - xa)
    for turn in (150.0, -150.0):
        a = angle + math.radians(turn)
        d.line(xb, yb, xb + head * math.cos(a), yb + head * math.sin(a), **style)


# ------------------------------------------------------------------------------------------------
# Openings
# ------------------------------------------------------------------------------------------------

def swing_door(width, depth, hinges):
    """Hinged leaves open at 90 degrees with their swing arcs; hinges lists ('left' | 'right', span)."""
    d = new_drawing(width, depth)
    centre = depth / 2.0
    for side, x_from, x_to in hinges:
        radius = abs(x_to - x_from)
        if side == "left":
            hinge = x_from
            leaf(d, hinge, centre, hinge, centre - radius, 40.0, side=-1.0)
            d.arc(hinge, centre, radius, -90.0, 0.0, opacity=LIGHT)
        else:
            hinge = x_to
            leaf(d, hinge, centre, hinge, centre - radius, 40.0, side=1.0)
            d.arc(hinge, centre, radius, 180.0, 270.0, opacity=LIGHT)
    return d


def door_single(w, h):
    return swing_door(w, h, [("left", HALF, w - HALF)])


def door_double(w, h):
    return swing_door(w, h, [("left", HALF, w / 2.0), ("right", w / 2.0, w - HALF)])


def slide_arrow(d, y, x_from, x_to):
    arrow(d, [(x_from, y), (x_to, y)], head=70.0, opacity=LIGHT)


def door_sliding(w, h):
    """Two panels on two tracks, overlapping at the middle; the arrow shows the sliding panel."""
    d = new_drawing(w, h)
    c = h / 2.0
    panel = 40.0
    overlap = 80.0
    d.box(HALF, c - panel, w / 2.0 + overlap / 2.0, c)
    d.box(w / 2.0 - overlap / 2.0, c, w - HALF, c + panel)
    d.line(HALF, c - WALL / 2.0, HALF, c + WALL / 2.0)
    d.line(w - HALF, c - WALL / 2.0, w - HALF, c + WALL / 2.0)
    slide_arrow(d, c + WALL / 2.0 + 90.0, w * 0.85, w * 0.55)
    return d


def door_stacking(w, h):
    """Three panels on three tracks that stack behind each other towards the left."""
    d = new_drawing(w, h)
    c = h / 2.0
    panel = 30.0
    tracks = [c - 1.5 * panel - 10.0, c - panel / 2.0, c + panel / 2.0 + 10.0]
    span = (w - 2 * HALF) / 3.0
    overlap = 60.0
    for i, top in enumerate(tracks):
        x0 = HALF + i * span - (overlap / 2.0 if i > 0 else 0.0)
        x1 = HALF + (i + 1) * span + (overlap / 2.0 if i < 2 else 0.0)
        d.box(x0, top, x1, top + panel)
    d.line(HALF, c - WALL / 2.0, HALF, c + WALL / 2.0)
    d.line(w - HALF, c - WALL / 2.0, w - HALF, c + WALL / 2.0)
    y = c + WALL / 2.0 + 90.0
    slide_arrow(d, y, w * 0.9, w * 0.45)
    slide_arrow(d, y + 90.0, w * 0.6, w * 0.3)
    return d


def bifold_leaves(d, x_left, x_right, centre, pairs_each_side, opened_deg=50.0):
    """Leaves folding in pairs from both jambs towards the middle, drawn as a zigzag of thin leaves."""
    leaves_each_side = 2 * pairs_each_side
    leaf_length = (x_right - x_left) / (2.0 * leaves_each_side)
    # With the leaves opened, each leaf covers leaf_length * cos(angle) along the wall.
    a = math.radians(opened_deg)
    dx, dy = leaf_length * math.cos(a), leaf_length * math.sin(a)
    for direction, start in ((1.0, x_left), (-1.0, x_right)):
        x = start
        for i in range(leaves_each_side):
            out = i % 2 == 0
            y0 = centre if out else centre - dy
            y1 = centre - dy if out else centre
            x1 = x + direction * dx
            leaf(d, x, y0, x1, y1, 36.0, side=direction * (1.0 if out else -1.0), fill=True, stroke=False)
            x = x1
    d.line(x_left, centre, x_right, centre, opacity=LIGHT, dash=(40.0, 50.0))


def door_bifold(w, h):
    d = new_drawing(w, h)
    c = h / 2.0
    bifold_leaves(d, HALF, w - HALF, c, pairs_each_side=1)
    d.line(HALF, c - WALL / 2.0, HALF, c + WALL / 2.0)
    d.line(w - HALF, c - WALL / 2.0, w - HALF, c + WALL / 2.0)
    return d


def door_opening(w, h):
    """A plain opening: the wall's ends, and the head over the opening as dashed lines on both faces."""
    d = new_drawing(w, h)
    c = h / 2.0
    for y in (c - WALL / 2.0, c + WALL / 2.0):
        d.line(HALF, y, w - HALF, y, opacity=LIGHT, dash=(60.0, 45.0))
    d.line(HALF, c - WALL / 2.0, HALF, c + WALL / 2.0)
    d.line(w - HALF, c - WALL / 2.0, w - HALF, c + WALL / 2.0)
    return d


def door_cavity(w, h):
    """A door sliding into a cavity in the wall: the left half is the wall with its pocket."""
    d = new_drawing(w, h)
    mouth = w / 2.0
    bar = h * 0.3
    # Wall faces over the pocket, with the slot at its mouth.
    d.line(HALF, HALF, mouth, HALF)
    d.line(HALF, h - HALF, mouth, h - HALF)
    d.line(HALF, HALF, HALF, h - HALF)
    d.line(mouth, HALF, mouth, h / 2.0 - bar, width=STROKE * 0.75)
    d.line(mouth, h - HALF, mouth, h / 2.0 + bar, width=STROKE * 0.75)
    # The door, closed across the doorway, and its open position in the pocket.
    d.box(mouth - 60.0, h / 2.0 - bar / 2.0, w - HALF, h / 2.0 + bar / 2.0, fill=True, stroke=False)
    d.box(HALF + 40.0, h / 2.0 - bar / 2.0, mouth - 80.0, h / 2.0 + bar / 2.0, fill=True, fill_opacity=0.3,
          stroke=False)
    d.line(w - HALF, HALF, w - HALF, h - HALF)
    return d


def window_frame(d, w, c, sashes):
    """Reveals on both wall faces, jambs, the glazed sashes in the middle, and the sill outside."""
    inner, outer = c - WALL / 2.0, c + WALL / 2.0
    d.line(HALF, inner, w - HALF, inner)
    d.line(HALF, outer, w - HALF, outer)
    d.line(HALF, inner, HALF, outer)
    d.line(w - HALF, inner, w - HALF, outer)
    if sashes == 1:
        d.box(HALF, c - 22.0, w - HALF, c + 22.0)
    else:
        # Two sliding sashes on adjacent tracks, overlapping at the middle.
        lap = 50.0
        d.box(HALF, c - 42.0, w / 2.0 + lap, c - 6.0)
        d.box(w / 2.0 - lap, c + 6.0, w - HALF, c + 42.0)
    sill = outer + 55.0
    d.polyline([(HALF, outer), (HALF, sill), (w - HALF, sill), (w - HALF, outer)], opacity=LIGHT)


def window_single(w, h):
    d = new_drawing(w, h)
    window_frame(d, w, h / 2.0, sashes=1)
    return d


def window_double(w, h):
    d = new_drawing(w, h)
    window_frame(d, w, h / 2.0, sashes=2)
    return d


def window_bifold(w, h):
    d = new_drawing(w, h)
    c = h / 2.0
    outer = c + WALL / 2.0
    bifold_leaves(d, HALF, w - HALF, c, pairs_each_side=1)
    d.line(HALF, outer, w - HALF, outer)
    d.line(HALF, c - WALL / 2.0, HALF, outer)
    d.line(w - HALF, c - WALL / 2.0, w - HALF, outer)
    sill = outer + 55.0
    d.polyline([(HALF, outer), (HALF, sill), (w - HALF, sill), (w - HALF, outer)], opacity=LIGHT)
    return d


# ------------------------------------------------------------------------------------------------
# Bedroom
# ------------------------------------------------------------------------------------------------

BEDSIDE_W, BEDSIDE_D, BEDSIDE_GAP = 450.0, 550.0, 10.0


def bedside_at(d, x, y):
    d.rect(x + HALF, y + HALF, BEDSIDE_W - STROKE, BEDSIDE_D - STROKE, r=25.0)
    cx, cy = x + BEDSIDE_W / 2.0, y + BEDSIDE_D / 2.0
    d.circle(cx, cy, 120.0)
    d.circle(cx, cy, 45.0, opacity=LIGHT)
    for angle in (45.0, 135.0, 225.0, 315.0):
        x0, y0 = rotate_point(cx + 60.0, cy, angle, cx, cy)
        x1, y1 = rotate_point(cx + 105.0, cy, angle, cx, cy)
        d.line(x0, y0, x1, y1, opacity=LIGHT)


def bed_at(d, x, y, length, width, pillows):
    """A bed with its head at the left: frame, headboard, pillows and a turned-back cover."""
    left, top = x + HALF, y + HALF
    right, bottom = x + length - HALF, y + width - HALF
    d.box(left, top, right, bottom, r=35.0)
    head = left + 70.0
    d.line(head, top, head, bottom)
    # Pillows across the head of the bed.
    margin, gap = 70.0, 50.0
    each = (width - 2 * margin - STROKE - (pillows - 1) * gap) / pillows
    for i in range(pillows):
        py = top + margin + i * (each + gap)
        d.rect(head + 60.0, py, 400.0, each, r=90.0)
    # The cover: folded back at `fold`, its turned flap reaching `edge`, one corner turned down.
    fold = head + 560.0
    edge = fold + 170.0
    corner = min(380.0, (width - STROKE) * 0.35)
    d.line(fold, top, fold, bottom)
    d.line(edge, top, edge, bottom - corner)
    d.line(edge, bottom - corner, edge + corner, bottom)
    d.polyline([(edge, bottom - corner), (edge + corner, bottom - corner), (edge + corner, bottom)], opacity=LIGHT)


def bed_family(length, width, bedsides, pillows):
    def draw(w, h):
        d = new_drawing(w, h)
        step = BEDSIDE_D + BEDSIDE_GAP
        bed_y = step if bedsides >= 1 else 0.0
        bed_at(d, 0.0, bed_y, w, width, pillows)
        if bedsides >= 1:
            bedside_at(d, 0.0, 0.0)
        if bedsides >= 2:
            bedside_at(d, 0.0, bed_y + width + BEDSIDE_GAP)
        return d
    return draw


def bedside(w, h):
    d = new_drawing(w, h)
    bedside_at(d, 0.0, 0.0)
    return d


# ------------------------------------------------------------------------------------------------
# Living
# ------------------------------------------------------------------------------------------------

BACK = 190.0   # depth of a sofa's back
ARM = 170.0    # width of a sofa's arm
SEAT_DEPTH = 980.0


def cushions(d, x0, y0, x1, y1, count, vertical=False):
    """Seat cushions filling a rectangle, split along x (or along y when vertical), clear of its edges."""
    inset = 32.0
    span = (y1 - y0) if vertical else (x1 - x0)
    each = span / count
    for i in range(count):
        if vertical:
            d.rect(x0 + inset, y0 + i * each + inset, x1 - x0 - 2 * inset, each - 2 * inset, r=45.0)
        else:
            d.rect(x0 + i * each + inset, y0 + inset, each - 2 * inset, y1 - y0 - 2 * inset, r=45.0)


def back_cushion_marks(d, x0, x1, y, count):
    each = (x1 - x0) / count
    for i in range(1, count):
        d.line(x0 + i * each, y - BACK + HALF + 35.0, x0 + i * each, y - 35.0, opacity=LIGHT)


def sofa(seats):
    def draw(w, h):
        d = new_drawing(w, h)
        arm = ARM if seats > 1 else 150.0
        d.box(HALF, HALF, w - HALF, h - HALF, r=70.0)
        d.line(arm, BACK, w - arm, BACK)
        d.line(arm, HALF + 40.0, arm, h - HALF)
        d.line(w - arm, HALF + 40.0, w - arm, h - HALF)
        cushions(d, arm, BACK, w - arm, h - HALF - 10.0, seats)
        back_cushion_marks(d, arm, w - arm, BACK, seats)
        return d
    return draw


def living_corner(w, h):
    """An L-shaped sofa with backs along the top and the left and arms at both ends."""
    d = new_drawing(w, h)
    s = SEAT_DEPTH
    r = 70.0
    d.path(f"M{HALF + r},{HALF} H{w - HALF - r} Q{w - HALF},{HALF} {w - HALF},{HALF + r} V{s - HALF - r} "
           f"Q{w - HALF},{s - HALF} {w - HALF - r},{s - HALF} H{s - HALF} V{h - HALF - r} "
           f"Q{s - HALF},{h - HALF} {s - HALF - r},{h - HALF} H{HALF + r} Q{HALF},{h - HALF} {HALF},{h - HALF - r} "
           f"V{HALF + r} Q{HALF},{HALF} {HALF + r},{HALF} Z")
    d.polyline([(w - ARM, BACK), (BACK, BACK), (BACK, h - ARM)])
    d.line(w - ARM, HALF + 40.0, w - ARM, s - HALF)
    d.line(HALF + 40.0, h - ARM, s - HALF, h - ARM)
    cushions(d, BACK, BACK, s - HALF, s - HALF, 1)
    cushions(d, s - HALF, BACK, w - ARM, s - HALF, 2)
    cushions(d, BACK, s - HALF, s - HALF, h - ARM, 2, vertical=True)
    return d


def living_modular(chaise_on_left):
    """A long sofa with a chaise at one end: back along the top, arms at both ends."""
    def draw(w, h):
        d = new_drawing(w, h)
        if not chaise_on_left:
            d.open_group(transform=f"translate({w},0) scale(-1,1)")  # the left-hand drawing, mirrored
        s = SEAT_DEPTH
        chaise = 980.0
        r = 70.0
        d.path(f"M{HALF + r},{HALF} H{w - HALF - r} Q{w - HALF},{HALF} {w - HALF},{HALF + r} V{s - HALF - r} "
               f"Q{w - HALF},{s - HALF} {w - HALF - r},{s - HALF} H{chaise - HALF} V{h - HALF - r} "
               f"Q{chaise - HALF},{h - HALF} {chaise - HALF - r},{h - HALF} H{HALF + r} "
               f"Q{HALF},{h - HALF} {HALF},{h - HALF - r} V{HALF + r} Q{HALF},{HALF} {HALF + r},{HALF} Z")
        d.line(ARM, BACK, w - ARM, BACK)
        d.line(ARM, HALF + 40.0, ARM, h - HALF)
        d.line(w - ARM, HALF + 40.0, w - ARM, s - HALF)
        cushions(d, ARM, BACK, chaise - HALF, h - HALF - 10.0, 1)
        cushions(d, chaise - HALF, BACK, w - ARM, s - HALF - 10.0, 3)
        back_cushion_marks(d, ARM, w - ARM, BACK, 4)
        if not chaise_on_left:
            d.close_group()
        return d
    return draw


# ------------------------------------------------------------------------------------------------
# Dining
# ------------------------------------------------------------------------------------------------

CHAIR_W, CHAIR_D, CHAIR_OUT = 420.0, 440.0, 200.0  # a chair reaches CHAIR_OUT beyond the table's edge


def chair(d, cx, cy, facing_deg):
    """A chair whose back's outer edge is at (cx, cy); it faces facing_deg (the table's direction)."""
    rotation = facing_deg - 90.0  # the chair is drawn facing +y and turned into place
    d.open_group(transform=f"translate({cx:.2f},{cy:.2f}) rotate({rotation:.2f})")
    half = CHAIR_W / 2.0
    d.rect(-half + 15.0, 40.0, CHAIR_W - 30.0, CHAIR_D - 40.0, r=45.0)
    d.rect(-half, HALF, CHAIR_W, 60.0, r=30.0)
    d.close_group()


def chairs_clipped(d, w, h, table_path):
    """Chairs are hidden where they are tucked under the table."""
    return d.clip_outside((0.0, 0.0, w, h), table_path)


def dining_round(count):
    def draw(w, h):
        d = new_drawing(w, h)
        c = w / 2.0
        radius = c - HALF - CHAIR_OUT
        clip = chairs_clipped(d, w, h, circle_path(c, c, radius))
        d.open_group(clip=clip)
        for i in range(count):
            angle = -90.0 + i * 360.0 / count
            a = math.radians(angle)
            chair(d, c + c * math.cos(a), c + c * math.sin(a), angle + 180.0)
        d.close_group()
        d.circle(c, c, radius)
        return d
    return draw


def dining_rect(per_side, ends):
    def draw(w, h):
        d = new_drawing(w, h)
        x0, y0 = HALF + CHAIR_OUT, HALF + CHAIR_OUT
        tw, th = w - 2 * x0, h - 2 * y0
        clip = chairs_clipped(d, w, h, rounded_rect_path(x0, y0, tw, th, 30.0))
        d.open_group(clip=clip)
        for i in range(per_side):
            x = x0 + tw * (i + 0.5) / per_side
            chair(d, x, 0.0, 90.0)
            chair(d, x, h, 270.0)
        for i in range(ends):
            y = y0 + th * (i + 0.5) / ends
            chair(d, 0.0, y, 0.0)
            chair(d, w, y, 180.0)
        d.close_group()
        d.rect(x0, y0, tw, th, r=30.0)
        return d
    return draw


# ------------------------------------------------------------------------------------------------
# Kitchen
# ------------------------------------------------------------------------------------------------

def tap(d, x, y, reach):
    """A mixer seen from above: its body and the spout reaching over the bowl."""
    d.circle(x, y, 22.0)
    d.line(x, y + 22.0, x, y + reach)


def drain(d, x, y):
    d.circle(x, y, 26.0)
    d.circle(x, y, 8.0, fill=True, fill_opacity=LIGHT, stroke=False)


def kitchen_sink(bowls):
    def draw(w, h):
        d = new_drawing(w, h)
        d.box(HALF, HALF, w - HALF, h - HALF, r=40.0)
        deck = 140.0
        side = 55.0
        gap = 45.0
        each = (w - 2 * side - (bowls - 1) * gap) / bowls
        for i in range(bowls):
            bx = side + i * (each + gap)
            d.rect(bx, deck, each, h - deck - side, r=70.0)
            drain(d, bx + each / 2.0, deck + (h - deck - side) * 0.55)
        tap(d, w / 2.0, deck / 2.0 + 5.0, deck + 40.0)
        return d
    return draw


def burner(d, x, y, r):
    d.circle(x, y, r)
    d.circle(x, y, r * 0.45, opacity=LIGHT)
    for angle in (0.0, 90.0, 180.0, 270.0):
        x0, y0 = rotate_point(x + r * 0.6, y, angle + 45.0, x, y)
        x1, y1 = rotate_point(x + r * 1.12, y, angle + 45.0, x, y)
        d.line(x0, y0, x1, y1)


def kitchen_hotplate(w, h):
    d = new_drawing(w, h)
    d.box(HALF, HALF, w - HALF, h - HALF, r=30.0)
    controls = h - 95.0
    d.line(HALF, controls, w - HALF, controls, opacity=LIGHT)
    burner(d, w * 0.5, controls * 0.5 + 5.0, 125.0)
    for x in (w * 0.19, w * 0.81):
        burner(d, x, controls * 0.28 + 10.0, 62.0)
        burner(d, x, controls * 0.72 + 5.0, 78.0)
    for i in range(5):
        x = w * (0.2 + 0.15 * i)
        d.circle(x, controls + 45.0, 20.0)
    return d


# ------------------------------------------------------------------------------------------------
# Wet areas
# ------------------------------------------------------------------------------------------------

def wet_bath(w, h):
    d = new_drawing(w, h)
    d.box(HALF, HALF, w - HALF, h - HALF, r=35.0)
    rim = 80.0
    # The tub: square-ish at the tap end (left), rounded at the foot end.
    x0, y0, x1, y1 = rim + 60.0, rim, w - rim, h - rim
    r_tap, r_foot = 110.0, (y1 - y0) / 2.0 * 0.8
    d.path(f"M{x0 + r_tap},{y0} H{x1 - r_foot} Q{x1},{y0} {x1},{y0 + r_foot} V{y1 - r_foot} "
           f"Q{x1},{y1} {x1 - r_foot},{y1} H{x0 + r_tap} Q{x0},{y1} {x0},{y1 - r_tap} V{y0 + r_tap} "
           f"Q{x0},{y0} {x0 + r_tap},{y0} Z")
    drain(d, x0 + 150.0, h / 2.0)
    d.circle(rim - 10.0, h / 2.0, 28.0)
    d.line(rim + 18.0, h / 2.0, x0 + 60.0, h / 2.0)
    return d


def wet_shower(w, h):
    d = new_drawing(w, h)
    d.box(HALF, HALF, w - HALF, h - HALF)
    tray = 70.0
    d.box(tray, tray, w - tray, h - tray, r=30.0, opacity=LIGHT)
    d.line(tray + 40.0, tray + 40.0, w - tray - 40.0, h - tray - 40.0, opacity=LIGHT)
    d.line(w - tray - 40.0, tray + 40.0, tray + 40.0, h - tray - 40.0, opacity=LIGHT)
    d.circle(w / 2.0, h / 2.0, 55.0)
    d.circle(w / 2.0, h / 2.0, 18.0, fill=True, stroke=False)
    return d


def wet_toilet(w, h):
    """Cistern at the left against the wall, the pan reaching to the right."""
    d = new_drawing(w, h)
    cistern = 190.0
    d.box(HALF, HALF, cistern, h - HALF, r=30.0)
    d.circle(cistern / 2.0 + 5.0, h / 2.0, 30.0, opacity=LIGHT)
    c = h / 2.0
    rx, ry = (w - HALF - 215.0) / 2.0, c - HALF - 25.0
    cx = w - HALF - rx
    # The neck joining the pan to the cistern, stopping where it meets the pan's outline.
    neck = ry * 0.62
    t = math.sqrt(1.0 - (neck / ry) ** 2)
    meet = cx - rx * t
    d.line(cistern, c - neck, meet, c - neck)
    d.line(cistern, c + neck, meet, c + neck)
    d.ellipse(cx, c, rx, ry)
    d.ellipse(cx + 25.0, c, rx * 0.68, ry * 0.66)
    return d


def wet_basin(w, h):
    d = new_drawing(w, h)
    d.box(HALF, HALF, w - HALF, h - HALF, r=30.0)
    d.ellipse(w / 2.0, h * 0.57, w / 2.0 - 65.0, h * 0.43 - 50.0)
    drain(d, w / 2.0, h * 0.6)
    tap(d, w / 2.0, 55.0, 85.0)
    return d


def wet_oval_basin(w, h):
    d = new_drawing(w, h)
    d.ellipse(w / 2.0, h / 2.0, w / 2.0 - HALF, h / 2.0 - HALF)
    d.ellipse(w / 2.0, h * 0.55, w / 2.0 - 65.0, h / 2.0 - 75.0)
    drain(d, w / 2.0, h * 0.58)
    tap(d, w / 2.0, 48.0, 70.0)
    return d


# ------------------------------------------------------------------------------------------------
# Outdoor
# ------------------------------------------------------------------------------------------------

def outdoor_vehicle(w, h):
    """A car from above, front at the top; the mirrors set the overall width."""
    d = new_drawing(w, h)
    mirror = 100.0
    l, r = mirror, w - mirror          # body sides
    t, b = HALF, h - HALF
    d.path(f"M{l + 330},{t} H{r - 330} C{r - 90},{t} {r},{t + 160} {r},{t + 520} V{b - 420} "
           f"C{r},{b - 110} {r - 90},{b} {r - 300},{b} H{l + 300} C{l + 90},{b} {l},{b - 110} {l},{b - 420} "
           f"V{t + 520} C{l},{t + 160} {l + 90},{t} {l + 330},{t} Z")
    cx = w / 2.0
    # Windscreen, roof and rear window.
    ws_top, ws_bottom = 1330.0, 1880.0
    rw_top, rw_bottom = 3330.0, 3760.0
    d.path(f"M{l + 230},{ws_top} C{cx - 400},{ws_top - 120} {cx + 400},{ws_top - 120} {r - 230},{ws_top} "
           f"L{r - 330},{ws_bottom} C{cx + 300},{ws_bottom - 70} {cx - 300},{ws_bottom - 70} {l + 330},{ws_bottom} Z")
    d.path(f"M{l + 330},{rw_top} C{cx - 300},{rw_top + 60} {cx + 300},{rw_top + 60} {r - 330},{rw_top} "
           f"L{r - 250},{rw_bottom} C{cx + 400},{rw_bottom + 90} {cx - 400},{rw_bottom + 90} {l + 250},{rw_bottom} Z")
    # Side glass along the roof.
    for side in (1.0, -1.0):
        x_out = cx - side * (cx - l - 120.0)
        x_in = cx - side * (cx - l - 330.0)
        d.polyline([(cx - side * (cx - l - 230.0), ws_top + 40.0), (x_out, ws_top + 250.0), (x_out, rw_bottom - 200.0),
                    (cx - side * (cx - l - 250.0), rw_bottom - 10.0)], opacity=LIGHT)
        d.line(x_in, ws_bottom, x_in, rw_top, opacity=LIGHT)
    # Bonnet creases, headlights and tail lights.
    d.path(f"M{l + 330},{t + 250} Q{cx},{t + 130} {r - 330},{t + 250}", opacity=LIGHT)
    for side in (1.0, -1.0):
        x = cx - side * (cx - l - 380.0)
        d.line(x, t + 330.0, cx - side * (cx - l - 300.0), ws_top - 60.0, opacity=LIGHT)
        hx = cx - side * (cx - l - 170.0)
        d.path(f"M{hx - side * 60},{t + 120} Q{hx},{t + 60} {hx + side * 200},{t + 45}")
        d.path(f"M{hx - side * 70},{b - 150} Q{hx},{b - 60} {hx + side * 190},{b - 40}")
    d.path(f"M{l + 320},{b - 230} Q{cx},{b - 150} {r - 320},{b - 230}", opacity=LIGHT)
    # Wheels, hidden under the body: dashed.
    for axle in (t + 1000.0, b - 1050.0):
        for x in (l + 30.0, r - 30.0 - 230.0):
            d.rect(x, axle - 330.0, 230.0, 660.0, r=60.0, opacity=LIGHT, dash=(70.0, 50.0))
    # Mirrors.
    for side in (1.0, -1.0):
        edge = l if side > 0 else r
        tip = HALF if side > 0 else w - HALF
        d.polyline([(edge, 1480.0), (tip, 1420.0), (tip, 1330.0), (edge, 1290.0)], closed=True)
    return d


# ------------------------------------------------------------------------------------------------
# Stairs
# ------------------------------------------------------------------------------------------------

def start_mark(d, x, y):
    d.circle(x, y, 40.0, fill=True, stroke=False)


def stairs_straight(treads):
    """A straight flight rising from the bottom of the drawing to the top."""
    def draw(w, h):
        d = new_drawing(w, h)
        d.box(HALF, HALF, w - HALF, h - HALF)
        going = (h - STROKE) / treads
        for i in range(1, treads):
            y = HALF + i * going
            d.line(HALF, y, w - HALF, y)
        c = w / 2.0
        start_mark(d, c, h - HALF - going / 2.0)
        arrow(d, [(c, h - HALF - going / 2.0), (c, HALF + going * 0.4)], head=110.0)
        return d
    return draw


def stairs_narrow_u(w, h):
    """Two flights side by side with a landing across the top: up the left, down the right."""
    d = new_drawing(w, h)
    flight = (w - 2 * HALF - 30.0) / 2.0
    landing = flight
    d.box(HALF, HALF, w - HALF, h - HALF)
    bottom = h - HALF
    d.line(HALF, HALF + landing, w - HALF, HALF + landing)
    # The wall between the flights.
    d.box(HALF + flight, HALF + landing, w - HALF - flight, bottom)
    treads = 5
    going = (bottom - HALF - landing) / treads
    for i in range(1, treads):
        y = HALF + landing + i * going
        d.line(HALF, y, HALF + flight, y)
        d.line(w - HALF - flight, y, w - HALF, y)
    left, right = HALF + flight / 2.0, w - HALF - flight / 2.0
    turn = HALF + landing / 2.0
    start_mark(d, left, bottom - going / 2.0)
    arrow(d, [(left, bottom - going / 2.0), (left, turn), (right, turn), (right, bottom - going * 0.6)], head=110.0)
    return d


def stairs_wide_l(w, h):
    """A flight up the left side to a square landing, turning right into a flight along the top."""
    d = new_drawing(w, h)
    flight = 1000.0
    inner = HALF + flight
    d.polyline([(HALF, HALF), (w - HALF, HALF), (w - HALF, inner), (inner, inner), (inner, h - HALF),
                (HALF, h - HALF)], closed=True)
    d.line(HALF, inner, inner, inner)
    d.line(inner, HALF, inner, inner)
    treads = 5
    going_up = (h - HALF - inner) / treads
    going_across = (w - HALF - inner) / treads
    for i in range(1, treads):
        d.line(HALF, inner + i * going_up, inner, inner + i * going_up)
        d.line(inner + i * going_across, HALF, inner + i * going_across, inner)
    mid = HALF + flight / 2.0
    start_mark(d, mid, h - HALF - going_up / 2.0)
    arrow(d, [(mid, h - HALF - going_up / 2.0), (mid, mid), (w - HALF - going_across * 0.4, mid)], head=110.0)
    return d


# ------------------------------------------------------------------------------------------------
# The catalogue: file name, width and depth in metres, drawing
# ------------------------------------------------------------------------------------------------

OPENINGS = [
    ("door-single", 0.82, 1.64, door_single),
    ("door-double", 1.64, 1.64, door_double),
    ("door-sliding", 1.5, 0.75, door_sliding),
    ("door-bifold", 1.5, 1.5, door_bifold),
    ("door-opening", 1.5, 0.75, door_opening),
    ("door-stacking", 1.5, 0.75, door_stacking),
    ("door-cavity", 1.536, 0.096, door_cavity),
    ("window-single", 1.0, 0.5, window_single),
    ("window-double", 2.0, 0.5, window_double),
    ("window-bifold", 1.0, 1.0, window_bifold),
]

KING, QUEEN, DOUBLE, SINGLE = (2080.0, 1880.0), (2080.0, 1580.0), (1930.0, 1430.0), (1930.0, 970.0)

FITOUTS = [
    ("bedroom-kingBed", 2.08, 1.88, bed_family(*KING, 0, 2)),
    ("bedroom-queenBed", 2.08, 1.58, bed_family(*QUEEN, 0, 2)),
    ("bedroom-doubleBed", 1.93, 1.43, bed_family(*DOUBLE, 0, 2)),
    ("bedroom-singleBed", 1.93, 0.97, bed_family(*SINGLE, 0, 1)),
    ("bedroom-kingBed1", 2.08, 2.44, bed_family(*KING, 1, 2)),
    ("bedroom-kingBed2", 2.08, 3.0, bed_family(*KING, 2, 2)),
    ("bedroom-queenBed1", 2.08, 2.14, bed_family(*QUEEN, 1, 2)),
    ("bedroom-queenBed2", 2.08, 2.7, bed_family(*QUEEN, 2, 2)),
    ("bedroom-doubleBed1", 1.93, 1.99, bed_family(*DOUBLE, 1, 2)),
    ("bedroom-doubleBed2", 1.93, 2.55, bed_family(*DOUBLE, 2, 2)),
    ("bedroom-singleBed1", 1.93, 1.53, bed_family(*SINGLE, 1, 1)),
    ("bedroom-singleBed2", 1.93, 2.09, bed_family(*SINGLE, 2, 1)),
    ("bedroom-bedside", 0.45, 0.55, bedside),
    ("living-armchair", 0.96, 0.98, sofa(1)),
    ("living-2seater", 1.7, 0.98, sofa(2)),
    ("living-3seater", 2.1, 0.98, sofa(3)),
    ("living-corner", 2.1, 2.1, living_corner),
    ("living-modularLH", 3.425, 2.1, living_modular(True)),
    ("living-modularRH", 3.425, 2.1, living_modular(False)),
    ("dining-round4", 1.39, 1.39, dining_round(4)),
    ("dining-round8", 1.79, 1.79, dining_round(8)),
    ("dining-square4", 1.29, 1.29, dining_rect(1, 1)),
    ("dining-square8", 1.79, 1.79, dining_rect(2, 2)),
    ("dining-rect6", 1.89, 1.19, dining_rect(2, 1)),
    ("dining-rect8", 2.09, 1.19, dining_rect(3, 1)),
    ("dining-rect10", 2.29, 1.19, dining_rect(4, 1)),
    ("kitchen-sink-single", 0.55, 0.55, kitchen_sink(1)),
    ("kitchen-sink-double", 0.975, 0.55, kitchen_sink(2)),
    ("kitchen-hotplate", 0.95, 0.55, kitchen_hotplate),
    ("wetAreas-bath", 1.55, 0.8, wet_bath),
    ("wetAreas-shower", 1.05, 1.05, wet_shower),
    ("wetAreas-toilet", 0.73, 0.43, wet_toilet),
    ("wetAreas-basin", 0.55, 0.35, wet_basin),
    ("wetAreas-ovalBasin", 0.55, 0.35, wet_oval_basin),
    ("outdoor-vehicle", 2.05, 4.55, outdoor_vehicle),
    ("stairs-straight", 1.03, 2.83, stairs_straight(13)),
    ("stairs-narrowU", 2.03, 2.03, stairs_narrow_u),
    ("stairs-wideL", 2.23, 2.23, stairs_wide_l),
    ("stairs-half", 1.03, 1.43, stairs_straight(6)),
]


def draw_symbol(draw, width_m, depth_m):
    return draw(width_m * 1000.0, depth_m * 1000.0)
