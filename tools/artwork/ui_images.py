"""Interface images: buttons, logo, home picture, hand pointer, badge, textures and small plain images.

Sizes are in points (the document's pixel size at scale 1); the texture cache may rasterise them larger.
"""

import math

import plan_symbols
from svg import Drawing, fmt

INK = "#1d2327"          # text and line colour of interface images
ACCENT = "#12a39a"       # Tessaly teal
ACCENT_DARK = "#0b7d76"
ACCENT_LIGHT = "#c4efea"
PAPER = "#ffffff"
EDGE = "#c9d0d6"
MUTED = "#8b959e"
SHADOW = "#000"

# ------------------------------------------------------------------------------------------------
# A monoline capital alphabet for the wordmark: cap height 100, y down, (advance, path) per letter.
# ------------------------------------------------------------------------------------------------

GLYPHS = {
    "1": (30, "M4,20 L30,0 V100"),
    "2": (58, "M4,24 C6,9 17,0 30,0 C46,0 56,10 56,26 C56,46 36,60 0,100 H58"),
    "A": (64, "M0,100 L32,0 L64,100 M12,64 H52"),
    "B": (60, "M0,0 H30 C44,0 54,10 54,25 C54,40 44,50 30,50 H0 M30,50 H34 C50,50 60,60 60,75 "
              "C60,90 50,100 34,100 H0 V0"),
    "C": (58, "M58,18 C52,6 42,0 30,0 C12,0 0,20 0,50 C0,80 12,100 30,100 C42,100 52,94 58,82"),
    "D": (60, "M0,0 V100 H20 C46,100 60,80 60,50 C60,20 46,0 20,0 Z"),
    "E": (50, "M50,0 H0 V100 H50 M0,50 H42"),
    "G": (58, "M58,18 C52,6 42,0 30,0 C12,0 0,20 0,50 C0,80 12,100 30,100 C46,100 58,90 58,70 V56 H34"),
    "H": (56, "M0,0 V100 M56,0 V100 M0,50 H56"),
    "I": (0, "M0,0 V100"),
    "K": (58, "M0,0 V100 M56,0 L0,62 M18,42 L58,100"),
    "L": (48, "M0,0 V100 H48"),
    "M": (72, "M0,100 V0 L36,62 L72,0 V100"),
    "N": (56, "M0,100 V0 L56,100 V0"),
    "O": (60, "M30,0 C12,0 0,20 0,50 C0,80 12,100 30,100 C48,100 60,80 60,50 C60,20 48,0 30,0 Z"),
    "P": (56, "M0,100 V0 H30 C46,0 56,10 56,26 C56,42 46,52 30,52 H0"),
    "R": (58, "M0,100 V0 H30 C46,0 56,10 56,26 C56,42 46,52 30,52 H0 M28,52 L58,100"),
    "S": (56, "M54,16 C48,5 38,0 28,0 C12,0 2,10 2,25 C2,41 14,46 28,50 C44,54 56,60 56,76 "
              "C56,92 44,100 28,100 C15,100 5,94 0,82"),
    "T": (60, "M0,0 H60 M30,0 V100"),
    "U": (60, "M0,0 V68 C0,88 12,100 30,100 C48,100 60,88 60,68 V0"),
    "V": (60, "M0,0 L30,100 L60,0"),
    "W": (86, "M0,0 L20,100 L43,28 L66,100 L86,0"),
    "Y": (60, "M0,0 L30,52 L60,0 M30,52 V100"),
}


def wordmark(d, text, x, y, cap_height, colour, weight, tracking=0.45):
    """Draws text in the monoline alphabet with its top-left at (x, y); answers its width."""
    scale = cap_height / 100.0
    pen = 0.0
    space = 100.0 * tracking
    for i, ch in enumerate(text):
        if ch == " ":
            pen += 45.0
            continue
        advance, path = GLYPHS[ch]
        d.add(f'<path d="{path}" transform="translate({fmt(x + pen * scale)},{fmt(y)}) scale({fmt(scale)})" '
              f'fill="none" stroke="{colour}" stroke-width="{fmt(weight / scale)}"/>')
        pen += advance + (space if i < len(text) - 1 else 0.0)
    return pen * scale


def wordmark_width(text, cap_height, tracking=0.45):
    pen = 0.0
    for i, ch in enumerate(text):
        pen += 45.0 if ch == " " else GLYPHS[ch][0] + (100.0 * tracking if i < len(text) - 1 else 0.0)
    return pen * cap_height / 100.0


def logo_mark(d, x, y, size, tile=ACCENT, lines=PAPER):
    """The mark: a rounded tile holding a room in plan, its door standing open with its swing."""
    d.rect(x, y, size, size, r=size * 0.2, fill=tile, stroke=False)
    w = size * 0.08
    i = size * 0.2
    s = size - 2 * i
    left, top, right, bottom = x + i, y + i, x + i + s, y + i + s
    door_from, door_to = left + s * 0.12, left + s * 0.62  # the doorway in the bottom wall
    style = f'fill="none" stroke="{lines}" stroke-width="{fmt(w)}" stroke-linecap="square" stroke-linejoin="miter"'
    d.add(f'<path d="M{fmt(door_to)},{fmt(bottom)} H{fmt(right)} V{fmt(top)} H{fmt(left)} V{fmt(bottom)} '
          f'H{fmt(door_from)}" {style}/>')
    leaf = door_to - door_from
    d.add(f'<path d="M{fmt(door_to)},{fmt(bottom)} V{fmt(bottom - leaf)}" {style}/>')
    d.add(f'<path d="M{fmt(door_to)},{fmt(bottom - leaf)} A{fmt(leaf)},{fmt(leaf)} 0 0 0 {fmt(door_from)},{fmt(bottom)}" '
          f'fill="none" stroke="{lines}" stroke-width="{fmt(w * 0.5)}"/>')


# ------------------------------------------------------------------------------------------------
# Buttons
# ------------------------------------------------------------------------------------------------

# The sprite sizes by button type; the label takes 0.8 (popup) or 0.9 (double popup) of the width.
POPUP = (128, 128)
DOUBLE_POPUP = (256, 128)
TITLE_POPUP = (128, 128)
HOME = (176, 88)
FLOOR = (128, 80)
VERTICAL = (72, 256)


def button_base(width, height, selected, radius, shape_path=None):
    """A flat tile with a soft drop shadow; the selected state is tinted and edged in the accent."""
    d = Drawing(width, height, 2.0)
    m = 4.0
    x0, y0, x1, y1 = m, m - 1.0, width - m, height - m - 2.0
    path = shape_path(x0, y0, x1, y1) if shape_path else None

    def shape(dy, fill, stroke, stroke_width, opacity=None):
        extra = f' fill-opacity="{fmt(opacity)}"' if opacity is not None else ""
        stroke_attr = f'stroke="{stroke}" stroke-width="{fmt(stroke_width)}"' if stroke else 'stroke="none"'
        if path:
            d.add(f'<path d="{path}" transform="translate(0,{fmt(dy)})" fill="{fill}"{extra} {stroke_attr}/>')
        else:
            d.add(f'<rect x="{fmt(x0)}" y="{fmt(y0 + dy)}" width="{fmt(x1 - x0)}" height="{fmt(y1 - y0)}" '
                  f'rx="{fmt(radius)}" fill="{fill}"{extra} {stroke_attr}/>')

    shape(3.0, SHADOW, None, 0, opacity=0.10)
    shape(1.5, SHADOW, None, 0, opacity=0.10)
    if selected:
        shape(0.0, ACCENT_LIGHT, ACCENT, 3.0)
    else:
        shape(0.0, PAPER, EDGE, 1.5)
    return d, (x0, y0, x1, y1)


def submenu_marker(d, box, selected):
    """The corner mark of a button that opens more buttons."""
    x0, y0, x1, y1 = box
    s = 15.0
    colour = ACCENT_DARK if selected else MUTED
    d.polyline([(x1 - 9.0 - s, y1 - 9.0), (x1 - 9.0, y1 - 9.0), (x1 - 9.0, y1 - 9.0 - s)], closed=True,
               fill=colour, stroke=colour, width=2.0)


def selection_bar(d, box, selected):
    if selected:
        x0, y0, x1, y1 = box
        length = min(56.0, (x1 - x0) * 0.4)
        middle = (x0 + x1) / 2.0
        d.rect(middle - length / 2.0, y1 - 10.0, length, 4.0, r=2.0, fill=ACCENT, stroke=False)


def popup_button(size, with_children, selected):
    d, box = button_base(*size, selected, radius=14.0)
    selection_bar(d, box, selected)
    if with_children:
        submenu_marker(d, box, selected)
    return d


def title_popup_button():
    width, height = TITLE_POPUP
    d = Drawing(width, height, 2.0)
    d.rect(4, 3, width - 8, height - 9, r=14.0, fill=INK, stroke=False)
    d.rect(4 + 30, height - 22, width - 68, 4, r=2.0, fill=ACCENT, stroke=False)
    return d


def home_button(selected):
    width, height = HOME
    d, box = button_base(width, height, selected, radius=(height - 11.0) / 2.0)
    selection_bar(d, box, selected)
    return d


def floor_button(selected):
    d, box = button_base(*FLOOR, selected, radius=12.0)
    if selected:
        x0, y0, x1, y1 = box
        d.rect(x0 + 7.0, y0 + 14.0, 5.0, y1 - y0 - 28.0, r=2.5, fill=ACCENT, stroke=False)
    return d


def vertical_button():
    """A tab standing on the left edge of the screen: square on the left, rounded on the right."""
    width, height = VERTICAL

    def tab(x0, y0, x1, y1):
        r = 16.0
        return (f"M{fmt(x0)},{fmt(y0)} H{fmt(x1 - r)} Q{fmt(x1)},{fmt(y0)} {fmt(x1)},{fmt(y0 + r)} V{fmt(y1 - r)} "
                f"Q{fmt(x1)},{fmt(y1)} {fmt(x1 - r)},{fmt(y1)} H{fmt(x0)} Z")

    d, box = button_base(width, height, False, radius=16.0, shape_path=lambda a, b, c, e: tab(0.0, b, c, e))
    x0, y0, x1, y1 = box
    d.rect(x1 - 10.0, y0 + 40.0, 4.0, y1 - y0 - 80.0, r=2.0, fill=ACCENT, stroke=False)
    return d


def button_images():
    images = []
    for type_number, size in ((1, POPUP), (6, DOUBLE_POPUP)):
        for variant, children in (("A", False), ("B", True)):
            for state in ("unselected", "selected"):
                images.append((f"button_{type_number}_{variant}_{state}",
                               popup_button(size, children, state == "selected")))
    for state in ("unselected", "selected"):
        images.append((f"button_2_{state}", home_button(state == "selected")))
        images.append((f"button_4_{state}", floor_button(state == "selected")))
    images.append(("button_3", vertical_button()))
    images.append(("button_5", title_popup_button()))
    return images


# ------------------------------------------------------------------------------------------------
# Home menu, export footer, drag hint
# ------------------------------------------------------------------------------------------------

def tsly_logo():
    """Mark and wordmark on a white plate, so the home screen's line passes behind it."""
    width, height = 400, 100
    d = Drawing(width, height, 2.0)
    d.rect(0, 0, width, height, r=20.0, fill=PAPER, stroke=False)
    logo_mark(d, 16, 14, 72)
    cap = 40.0
    text_width = wordmark_width("TESSALY", cap)
    left = 104.0 + (width - 104.0 - 16.0 - text_width) / 2.0
    wordmark(d, "TESSALY", left, (height - cap) / 2.0, cap, INK, 7.0)
    return d


def app_store_badge():
    """The export footer's badge: "MADE WITH" over the wordmark, white on black."""
    width, height = 300, 90
    d = Drawing(width, height, 2.0)
    d.rect(1, 1, width - 2, height - 2, r=16.0, fill="#111", stroke="#8a8f94", width=2.0)
    logo_mark(d, 14, 14, 62)
    left = 92.0
    wordmark(d, "MADE WITH", left, 20.0, 13.0, "#fff", 2.6, tracking=0.5)
    available = width - left - 18.0
    cap = min(32.0, 32.0 * available / wordmark_width("TESSALY", 32.0))
    wordmark(d, "TESSALY", left, 44.0, cap, "#fff", 5.0)
    return d


def hand_pointer():
    """A pointing hand; its fingertip sits at (0.15, 0.85) of the image from the bottom left."""
    width, height = 100, 120
    d = Drawing(width, height, 3.5)
    hand = ("M30,18 A10,10 0 0 1 50,18 L50,54 A8,8 0 0 1 66,56 L66,60 A7,7 0 0 1 80,62 L80,67 "
            "A6,6 0 0 1 92,69 L92,90 C92,106 82,116 66,116 L48,116 C38,116 31,110 26,102 L10,80 "
            "C6,73 13,64 21,70 L30,78 Z")
    tip = (40.0, 8.0)
    angle = -16.0
    # Place the fingertip at 15 % from the left and 15 % from the top after turning the hand.
    a = math.radians(angle)
    tx = tip[0] * math.cos(a) - tip[1] * math.sin(a)
    ty = tip[0] * math.sin(a) + tip[1] * math.cos(a)
    ox, oy = 0.15 * width - tx, 0.15 * height - ty + 2.0
    transform = f"translate({fmt(ox)},{fmt(oy)}) rotate({fmt(angle)})"
    d.add(f'<path d="{hand}" transform="translate(3,4) {transform}" fill="#000" fill-opacity="0.18" stroke="none"/>')
    d.add(f'<path d="{hand}" transform="{transform}" fill="{PAPER}" stroke="{INK}"/>')
    d.add(f'<path d="M50,54 V66 M66,60 V70 M80,67 V76" transform="{transform}" fill="none" stroke="{INK}" '
          f'stroke-opacity="0.55"/>')
    return d


def tsly_plans():
    """The home screen's picture: a house plan drawn with the plan symbols, on paper."""
    width, height = 640, 320
    scale = 0.04  # points per millimetre: the house is 15.5 m by 7.5 m
    d = Drawing(width, height, 2.0)
    d.rect(0, 0, width, height, fill="#fbfbf8", stroke=False)
    # Faint grid, one line per metre.
    for i in range(0, width + 1, 40):
        d.line(i, 0, i, height, stroke="#e3e7ea", width=1.0)
    for j in range(0, height + 1, 40):
        d.line(0, j, width, j, stroke="#e3e7ea", width=1.0)

    ox, oy = 20.0, 10.0

    def mm(v):
        return v * scale

    rooms = [  # x, y, w, h in mm, floor colour
        (0, 0, 5000, 4200, "#f4ead8"),        # living
        (5000, 0, 4000, 4200, "#eef3f6"),     # kitchen and dining
        (9000, 0, 6000, 4200, "#e9f1e6"),     # bed 1
        (0, 4200, 4500, 3300, "#e9f1e6"),     # bed 2
        (4500, 4200, 3000, 3300, "#ffffff"),  # hall
        (7500, 4200, 3000, 3300, "#e8f4f8"),  # bathroom
        (10500, 4200, 4500, 3300, "#f4ead8"),  # study
    ]
    for x, y, w, h, colour in rooms:
        d.rect(ox + mm(x), oy + mm(y), mm(w), mm(h), fill=colour, stroke=False)
    # Bathroom tiles.
    for i in range(1, 12):
        x = ox + mm(7500 + i * 250)
        d.line(x, oy + mm(4200), x, oy + mm(7500), stroke="#cfe3ea", width=0.8)
    for j in range(1, 14):
        y = oy + mm(4200 + j * 250)
        d.line(ox + mm(7500), y, ox + mm(10500), y, stroke="#cfe3ea", width=0.8)

    def place(name, x, y, rotate=0):
        entry = {n: (wm, dm, f) for n, wm, dm, f in plan_symbols.OPENINGS + plan_symbols.FITOUTS}[name]
        wm, dm, draw = entry
        symbol = plan_symbols.draw_symbol(draw, wm, dm)
        w, h = wm * 1000.0, dm * 1000.0
        cx, cy = ox + mm(x), oy + mm(y)
        d.add(f'<g transform="translate({fmt(cx)},{fmt(cy)}) rotate({rotate}) scale({scale}) translate({fmt(-w / 2)},{fmt(-h / 2)})" '
              f'stroke-width="{fmt(plan_symbols.STROKE * 1.6)}" stroke-linecap="round" stroke-linejoin="round" color="{INK}">')
        for element in symbol.defs:
            d.defs.append(element)
        for element in symbol.body:
            d.add(element.replace('"#000"', f'"{INK}"'))
        d.add("</g>")

    place("living-modularLH", 2500, 1450)
    place("dining-rect6", 7000, 2500)
    place("kitchen-sink-double", 6000, 400)
    place("kitchen-hotplate", 7600, 400)
    place("bedroom-kingBed2", 12000, 1600, rotate=90)
    place("bedroom-queenBed1", 1600, 5900, rotate=90)
    place("wetAreas-bath", 8400, 7000)
    place("wetAreas-basin", 10000, 4500)
    place("wetAreas-toilet", 7900, 4800, rotate=0)
    place("wetAreas-shower", 9900, 6400)
    place("dining-round4", 12800, 5900)

    # Room names, centred on the points given.
    for text, x, y in (("LIVING", 2500, 3350), ("KITCHEN", 7000, 3700), ("BED 1", 12000, 3400),
                       ("BED 2", 3500, 5900), ("BATH", 8900, 5450), ("DINING", 12800, 7000)):
        cap = 8.0
        wordmark(d, text, ox + mm(x) - wordmark_width(text, cap, 0.35) / 2.0, oy + mm(y) - cap / 2.0, cap,
                 INK, 1.3, tracking=0.35)

    # Walls: external 230, internal 90, drawn over the floors with door gaps.
    wall = INK
    ext = mm(230)
    d.rect(ox, oy, mm(15000), mm(7500), fill="none", stroke=wall, width=ext)
    internal = [((5000, 0), (5000, 2400)), ((5000, 3300), (5000, 4200)), ((9000, 0), (9000, 4200)),
                ((0, 4200), (3300, 4200)), ((4200, 4200), (9500, 4200)), ((10400, 4200), (15000, 4200)),
                ((4500, 4200), (4500, 7500)), ((7500, 4200), (7500, 5200)), ((7500, 6100), (7500, 7500)),
                ((10500, 4200), (10500, 7500))]
    for (x1, y1), (x2, y2) in internal:
        d.line(ox + mm(x1), oy + mm(y1), ox + mm(x2), oy + mm(y2), stroke=wall, width=mm(90))
    # Door swings in the internal gaps: hinge, radius, the open leaf's angle and the closed leaf's angle.
    for hx, hy, r, open_deg, closed_deg in ((3300, 4200, 900, -90, 0), (9500, 4200, 900, -90, 0),
                                            (7500, 6100, 900, 0, -90)):
        d.arc(ox + mm(hx), oy + mm(hy), mm(r), min(open_deg, closed_deg), max(open_deg, closed_deg),
              stroke=wall, width=1.0)
        a = math.radians(open_deg)
        d.line(ox + mm(hx), oy + mm(hy), ox + mm(hx + r * math.cos(a)), oy + mm(hy + r * math.sin(a)),
               stroke=wall, width=2.0)
    # Windows in the external walls: white gaps with a glass line.
    for x, y, w, horizontal in ((1200, 0, 2200, True), (10500, 0, 2800, True), (1000, 7500, 2000, True),
                                (11500, 7500, 2000, True), (15000, 1200, 1800, False)):
        if horizontal:
            d.rect(ox + mm(x), oy + mm(y) - ext / 2, mm(w), ext, fill="#fbfbf8", stroke=wall, width=1.0)
            d.line(ox + mm(x), oy + mm(y), ox + mm(x + w), oy + mm(y), stroke=wall, width=1.0)
        else:
            d.rect(ox + mm(x) - ext / 2, oy + mm(y), ext, mm(w), fill="#fbfbf8", stroke=wall, width=1.0)
            d.line(ox + mm(x), oy + mm(y), ox + mm(x), oy + mm(y + w), stroke=wall, width=1.0)
    # Front door.
    d.rect(ox + mm(5600), oy + mm(7500) - ext / 2, mm(1000), ext, fill="#fbfbf8", stroke="none")
    d.arc(ox + mm(5600), oy + mm(7500), mm(950), -90, 0, stroke=wall, width=1.0)
    d.line(ox + mm(5600), oy + mm(7500), ox + mm(5600), oy + mm(7500 - 950), stroke=wall, width=2.5)
    return d


# ------------------------------------------------------------------------------------------------
# Textures and plain images
# ------------------------------------------------------------------------------------------------

def pixel(colour):
    d = Drawing(1, 1, 0.0)
    d.rect(0, 0, 1, 1, fill=colour, stroke=False)
    return d


def image_not_found():
    """Drawn in place of a missing picture: a crossed-out picture frame, black line art."""
    size = 256
    d = Drawing(size, size, 10.0)
    d.rect(12, 12, size - 24, size - 24, r=18.0)
    d.rect(52, 62, size - 104, size - 124, r=8.0, opacity=0.55)
    d.circle(150, 100, 16.0, opacity=0.55)
    d.polyline([(56, 190), (104, 132), (136, 168), (160, 146), (200, 190)], opacity=0.55)
    d.line(40, 216, 216, 40)
    return d


def tile_texture():
    """Floor tiles: 2 by 2 tiles of 250 mm in a 0.5 m repeat, grout split across the edges so it tiles."""
    size = 256
    d = Drawing(size, size, 0.0)
    d.rect(0, 0, size, size, fill="#ffffff", stroke=False)
    # Wide and dark enough to survive the mipmaps at the editor's default zoom (a tile is then about
    # 15 points across).
    grout = "#aab1b9"
    g = 6.0
    for v in (0.0, size / 2.0, float(size)):
        d.rect(v - g / 2.0, 0, g, size, fill=grout, stroke=False)
        d.rect(0, v - g / 2.0, size, g, fill=grout, stroke=False)
    # A faint sheen on each tile so that large floors do not look flat.
    for tx in (0, 1):
        for ty in (0, 1):
            x, y = tx * size / 2.0, ty * size / 2.0
            d.path(f"M{fmt(x + 14)},{fmt(y + 40)} L{fmt(x + 40)},{fmt(y + 14)}", stroke="#000", opacity=0.05, width=3.0)
    return d


def checks():
    """Checker pattern behind translucent colours: two 8-point squares each way, repeating."""
    size = 16
    d = Drawing(size, size, 0.0)
    d.rect(0, 0, size, size, fill="#ffffff", stroke=False)
    d.rect(0, 0, 8, 8, fill="#c8c8c8", stroke=False)
    d.rect(8, 8, 8, 8, fill="#c8c8c8", stroke=False)
    return d


def other_images():
    return [
        ("tsly_logo", tsly_logo()),
        ("tsly_plans", tsly_plans()),
        ("pixelWhite", pixel("#ffffff")),
        ("pixelBlack", pixel("#000000")),
        ("hand_pointer", hand_pointer()),
        ("appStoreBadge", app_store_badge()),
        ("imageNotFound", image_not_found()),
        ("tile_texture", tile_texture()),
        ("checks", checks()),
    ]
