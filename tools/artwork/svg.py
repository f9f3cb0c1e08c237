"""A small SVG writer for the artwork generator: shapes in user units, one stroke weight per drawing."""

import math


def fmt(value):
    """Numbers as short as they can be written exactly enough (0.01 of a unit)."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def points_text(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


class Drawing:
    """One SVG document.

    width and height are the drawing's extent in user units (millimetres for plan symbols, points for
    interface images); pixel_scale turns them into the document's width and height attributes.
    Plan symbols are black line art: every mark is black, lighter marks use opacity, never grey.
    """

    def __init__(self, width, height, stroke, pixel_scale=1.0, colour="#000"):
        self.width = width
        self.height = height
        self.stroke = stroke
        self.pixel_scale = pixel_scale
        self.colour = colour
        self.defs = []
        self.body = []
        self._ids = 0

    # --- plumbing -----------------------------------------------------------------------------
    def new_id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def _style(self, fill=None, stroke=True, opacity=None, fill_opacity=None, dash=None, width=None,
               colour=None, extra=""):
        colour = colour or self.colour
        parts = []
        if fill is None:
            parts.append('fill="none"')
        else:
            parts.append(f'fill="{colour if fill is True else fill}"')
            if fill_opacity is not None:
                parts.append(f'fill-opacity="{fmt(fill_opacity)}"')
        if stroke:
            stroke_colour = colour if stroke is True else stroke
            parts.append(f'stroke="{stroke_colour}"')
            if width is not None:
                parts.append(f'stroke-width="{fmt(width)}"')
            if opacity is not None:
                parts.append(f'stroke-opacity="{fmt(opacity)}"')
            if dash is not None:
                parts.append(f'stroke-dasharray="{" ".join(fmt(d) for d in dash)}"')
        else:
            parts.append('stroke="none"')
        if extra:
            parts.append(extra)
        return " ".join(parts)

    def add(self, element):
        self.body.append(element)

    # --- shapes -------------------------------------------------------------------------------
    def line(self, x1, y1, x2, y2, **style):
        self.add(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" {self._style(**style)}/>')

    def polyline(self, points, closed=False, **style):
        tag = "polygon" if closed else "polyline"
        self.add(f'<{tag} points="{points_text(points)}" {self._style(**style)}/>')

    def rect(self, x, y, w, h, r=0.0, **style):
        radius = f' rx="{fmt(r)}"' if r > 0 else ""
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{radius} {self._style(**style)}/>')

    def box(self, x1, y1, x2, y2, r=0.0, **style):
        """Rectangle by its corners."""
        self.rect(min(x1, x2), min(y1, y2), abs(x2 - x1), abs(y2 - y1), r, **style)

    def circle(self, cx, cy, r, **style):
        self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {self._style(**style)}/>')

    def ellipse(self, cx, cy, rx, ry, **style):
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {self._style(**style)}/>')

    def path(self, d, **style):
        self.add(f'<path d="{d}" {self._style(**style)}/>')

    def arc(self, cx, cy, r, start_deg, end_deg, **style):
        """Circular arc about (cx, cy) from start to end angle, degrees, measured with y down."""
        a0, a1 = math.radians(start_deg), math.radians(end_deg)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        sweep = 1 if end_deg > start_deg else 0
        large = 1 if abs(end_deg - start_deg) > 180 else 0
        self.path(f"M{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 {large} {sweep} {fmt(x1)},{fmt(y1)}", **style)

    def open_group(self, transform=None, clip=None, opacity=None):
        attrs = []
        if transform:
            attrs.append(f'transform="{transform}"')
        if clip:
            attrs.append(f'clip-path="url(#{clip})"')
        if opacity is not None:
            attrs.append(f'opacity="{fmt(opacity)}"')
        self.add(f'<g {" ".join(attrs)}>' if attrs else "<g>")

    def close_group(self):
        self.add("</g>")

    def clip_outside(self, outer, hole_path):
        """A clip path keeping everything of the outer rectangle except the shape hole_path."""
        clip_id = self.new_id("c")
        x, y, w, h = outer
        d = f"M{fmt(x)},{fmt(y)} h{fmt(w)} v{fmt(h)} h{fmt(-w)} Z {hole_path}"
        self.defs.append(f'<clipPath id="{clip_id}"><path d="{d}" clip-rule="evenodd"/></clipPath>')
        return clip_id

    # --- document -----------------------------------------------------------------------------
    def svg(self, title):
        pw = fmt(self.width * self.pixel_scale)
        ph = fmt(self.height * self.pixel_scale)
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" '
                f'viewBox="0 0 {fmt(self.width)} {fmt(self.height)}">')
        lines = [head, f"<title>{title}</title>"]
        if self.defs:
            lines.append("<defs>" + "".join(self.defs) + "</defs>")
        lines.append(f'<g stroke-width="{fmt(self.stroke)}" stroke-linecap="round" stroke-linejoin="round">')
        lines.extend(self.body)
        lines.append("</g>")
        lines.append("</svg>")
        return "\n".join(lines) + "\n"


def rounded_rect_path(x, y, w, h, r):
    """Path data of a rounded rectangle (for clip holes)."""
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} "
            f"H{fmt(x + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} "
            f"V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")


def circle_path(cx, cy, r):
    return (f"M{fmt(cx - r)},{fmt(cy)} A{fmt(r)},{fmt(r)} 0 1 0 {fmt(cx + r)},{fmt(cy)} "
            f"A{fmt(r)},{fmt(r)} 0 1 0 {fmt(cx - r)},{fmt(cy)} Z")


def rotate_point(x, y, degrees, cx=0.0, cy=0.0):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)
