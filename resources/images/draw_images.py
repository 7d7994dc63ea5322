#!/usr/bin/env python3
"""Draw the images and icons of the Tallowick launcher.

Draws, relative to this script's folder:

  icon.png (16 x 16)             the application icon: a lit tallow candle
  icon-{24,32,48,64,128,256}.argb32
                                 the same at the other sizes of the window
                                 icon, as raw pixels (see argb32_bytes): the
                                 window system takes them as they are, with
                                 nothing to decode when the window opens
  warning.png (16 x 13)          an amber warning triangle with a dark "!"
  add.png, delete.png (32 x 32)  a green "+" badge and a red "x" badge
  up.png, down.png (48 x 48)     bold blue arrows, legible scaled to 16 x 16
  NAME@2x.png, NAME@3x.png, ...  each of those four drawings at 2, 3 and 4
                                 times its size (the arrows at 2 times), for
                                 screens with more pixels and larger fonts
  ../icons/tallowick-launcher-{16,32,48,128,256}.png and
  ../icons/tallowick-launcher.svg the application icon for desktop menus
  ../windows/tallowick.ico       the application icon as one 128 x 128
                                 32-bit bitmap, and tallowick.rc using it

Every shape is a signed distance function (negative inside), so outlines
are simply insets of the same shape. Pixels far from any edge are filled
directly; pixels crossed by an edge are supersampled 8 x 8, which gives
clean anti-aliasing at the small sizes the images are shown at. Only the
Python 3 standard library is used, and the output is deterministic.

Rerun after changing a drawing, from anywhere:

  python3 resources/images/draw_images.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ICON_SIZES = (16, 32, 48, 128, 256)
# The sizes the running window offers as its icon, the first one being icon.png.
WINDOW_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
ICO_SIZE = 128


# ---------------------------------------------------------------- shapes


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return sdf


def capsule(ax, ay, bx, by, r):
    """A stroke of half-width r with round caps from (ax, ay) to (bx, by)."""
    ex, ey = bx - ax, by - ay
    length2 = ex * ex + ey * ey

    def sdf(x, y):
        wx, wy = x - ax, y - ay
        t = min(max((wx * ex + wy * ey) / length2, 0.0), 1.0)
        return math.hypot(wx - ex * t, wy - ey * t) - r

    return sdf


def polygon(points):
    """Exact distance to a simple polygon, signed by the even-odd rule."""

    def sdf(x, y):
        best, sign = math.inf, 1.0
        for i, (vx, vy) in enumerate(points):
            ux, uy = points[i - 1]
            ex, ey = ux - vx, uy - vy
            wx, wy = x - vx, y - vy
            t = min(max((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0), 1.0)
            best = min(best, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            crossing = (y >= vy, y < uy, ex * wy > ey * wx)
            if all(crossing) or not any(crossing):
                sign = -sign
        return sign * math.sqrt(best)

    return sdf


def inset_points(points, d):
    """Move every edge of a polygon inwards by d (the corners stay sharp)."""
    area2 = sum(
        ax * by - bx * ay for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1])
    )
    turn = 1.0 if area2 > 0 else -1.0
    lines = []
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length * turn, (bx - ax) / length * turn
        lines.append(((ax + nx * d, ay + ny * d), (bx - ax, by - ay)))
    return [_intersect(lines[i - 1], lines[i]) for i in range(len(lines))]


def _intersect(line_a, line_b):
    (px, py), (dx, dy) = line_a
    (qx, qy), (ex, ey) = line_b
    t = ((qx - px) * ey - (qy - py) * ex) / (dx * ey - dy * ex)
    return (px + dx * t, py + dy * t)


def rounded_polygon(points, r):
    return offset(polygon(inset_points(points, r)), r)


def teardrop(cx, cy, r, tip_y):
    """A round bottom of radius r at (cx, cy) narrowing to a tip above it."""
    h = cy - tip_y
    b = r / h
    a = math.sqrt(1.0 - b * b)

    def sdf(x, y):
        u, v = abs(x - cx), cy - y
        k = -u * b + v * a
        if k < 0.0:
            return math.hypot(u, v) - r
        if k > a * h:
            return math.hypot(u, v - h)
        return u * a + v * b - r

    return sdf


def teardrop_tangents(cx, cy, r, tip_y):
    """Where the straight sides of a teardrop meet its round bottom."""
    sin_phi = math.sqrt(1.0 - (r / (cy - tip_y)) ** 2)
    cos_phi = r / (cy - tip_y)
    return (cx + r * sin_phi, cy - r * cos_phi), (cx - r * sin_phi, cy - r * cos_phi)


def offset(sdf, d):
    """Grow a shape by d (shrink it when d is negative)."""
    return lambda x, y: sdf(x, y) - d


def offset_by(sdf, dx, dy):
    """The same shape moved by (dx, dy)."""
    return lambda x, y: sdf(x - dx, y - dy)


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def intersection(*sdfs):
    return lambda x, y: max(s(x, y) for s in sdfs)


def mirrored_y(points, height):
    return [(x, height - y) for x, y in points]


# ---------------------------------------------------------------- colours


def rgb(hex_code, alpha=1.0):
    value = int(hex_code.lstrip("#"), 16)
    return ((value >> 16) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255, alpha)


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def ramp(t, stops):
    """Interpolate a colour at t in a list of (position, colour) stops."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def vertical(y0, y1, stops):
    return lambda x, y: ramp((y - y0) / (y1 - y0), stops)


def horizontal(x0, x1, stops):
    return lambda x, y: ramp((x - x0) / (x1 - x0), stops)


def radial(cx, cy, r, stops):
    return lambda x, y: ramp(math.hypot(x - cx, y - cy) / r, stops)


def solid(colour):
    return lambda x, y: colour


# ---------------------------------------------------------------- canvas


class Canvas:
    """Premultiplied RGBA pixels, painted with shapes in design units.

    A design unit is `scale` pixels, so one drawing serves several sizes.
    """

    SAMPLES = 8

    def __init__(self, width, height, scale=1.0):
        self.width, self.height, self.scale = width, height, scale
        self.pixels = [(0.0, 0.0, 0.0, 0.0)] * (width * height)
        # Beyond this distance from a pixel's centre an edge cannot cross it.
        self._reach = math.sqrt(0.5) / scale

    def fill(self, sdf, paint):
        """Paint a shape; `paint` maps a point to an (r, g, b, a) colour."""
        for py in range(self.height):
            for px in range(self.width):
                x, y = (px + 0.5) / self.scale, (py + 0.5) / self.scale
                d = sdf(x, y)
                if d >= self._reach:
                    continue
                cover = 1.0 if d <= -self._reach else self._coverage(sdf, px, py)
                if cover > 0.0:
                    self._blend(py * self.width + px, paint(x, y), cover)

    def _coverage(self, sdf, px, py):
        n = self.SAMPLES
        inside = 0
        for j in range(n):
            y = (py + (j + 0.5) / n) / self.scale
            for i in range(n):
                if sdf((px + (i + 0.5) / n) / self.scale, y) <= 0.0:
                    inside += 1
        return inside / (n * n)

    def _blend(self, index, colour, cover):
        r, g, b, a = colour
        a *= cover
        dr, dg, db, da = self.pixels[index]
        keep = 1.0 - a
        self.pixels[index] = (r * a + dr * keep, g * a + dg * keep,
                              b * a + db * keep, a + da * keep)

    def rgba_rows(self):
        """Straight-alpha 8-bit RGBA rows, top row first."""
        rows = []
        for py in range(self.height):
            row = bytearray()
            for r, g, b, a in self.pixels[py * self.width:(py + 1) * self.width]:
                row += bytes(_straight_rgba(r, g, b, a))
            rows.append(bytes(row))
        return rows


def _to_byte(value):
    return min(255, max(0, int(value * 255.0 + 0.5)))


def _straight_rgba(r, g, b, a):
    alpha = _to_byte(a)
    if alpha == 0:
        return (0, 0, 0, 0)
    return (_to_byte(r / a), _to_byte(g / a), _to_byte(b / a), alpha)


# ---------------------------------------------------------------- app icon

# The candle is designed on a 16 x 16 grid so that its main edges fall on
# whole pixels at every icon size.
OUTLINE = rgb("#3a2416")
WAX = [(0.0, rgb("#efdcae")), (0.3, rgb("#fff8e4")), (1.0, rgb("#cfb27a"))]
FLAME_RIM = rgb("#e4521b")
FLAME = rgb("#ff9d23")
FLAME_CORE = rgb("#ffe868")
GLOW_COLOUR = "#ffd24d"

BODY = (5.0, 8.0, 11.0, 16.0, 1.0)  # x0, y0, x1, y1, corner radius
WICK = (8.0, 7.9, 8.0, 5.5, 0.55)  # from, to, half-width
FLAME_OUTER = (8.0, 4.3, 2.4, 0.0)  # centre of the round bottom, radius, tip
FLAME_INNER = (8.0, 5.0, 1.25, 2.4)
GLOW_CIRCLE = (8.0, 4.4, 5.5)
FLAME_RIM_WIDTH = 0.8  # relative to the outline of the candle


def outline_width(size):
    """One pixel at small sizes, thinning relative to the icon above 32 px."""
    return max(1.0, size / 32.0) * 16.0 / size


def glow(size):
    """The halo around the flame; left out at 16 px, where it only blurs."""
    strength = 0.5 * min(1.0, (size - 16) / 32.0)
    return [(0.0, rgb(GLOW_COLOUR, strength)), (1.0, rgb(GLOW_COLOUR, 0.0))]


def draw_app_icon(size):
    canvas = Canvas(size, size, scale=size / 16.0)
    line = outline_width(size)
    if size > 16:
        canvas.fill(circle(*GLOW_CIRCLE), radial(*GLOW_CIRCLE, glow(size)))
    body = rounded_rect(*BODY)
    canvas.fill(body, solid(OUTLINE))
    canvas.fill(offset(body, -line), horizontal(BODY[0] + line, BODY[2] - line, WAX))
    canvas.fill(capsule(*WICK), solid(OUTLINE))
    flame = teardrop(*FLAME_OUTER)
    canvas.fill(flame, solid(FLAME_RIM))
    canvas.fill(offset(flame, -line * FLAME_RIM_WIDTH), solid(FLAME))
    canvas.fill(teardrop(*FLAME_INNER), solid(FLAME_CORE))
    return canvas


def _svg_colour(colour):
    return "#%02x%02x%02x" % tuple(_to_byte(c) for c in colour[:3])


def _svg_stops(stops):
    return "\n".join(
        '      <stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
        % (t, _svg_colour(c), round(c[3], 3))
        for t, c in stops
    )


def _svg_teardrop(cx, cy, r, tip_y, colour):
    (rx, ry), (lx, ly) = teardrop_tangents(cx, cy, r, tip_y)
    return (
        '  <path d="M %.3f %.3f L %.3f %.3f A %.3f %.3f 0 1 1 %.3f %.3f Z" fill="%s"/>'
        % (cx, tip_y, rx, ry, r, r, lx, ly, _svg_colour(colour))
    )


def app_icon_svg():
    """The candle as SVG, with the outline width the large PNGs use."""
    line = outline_width(256)
    x0, y0, x1, y1, radius = BODY
    fx, fy, fr, ftip = FLAME_OUTER
    rim = line * FLAME_RIM_WIDTH
    wx0, wy0, wx1, wy1, wr = WICK
    gx, gy, gr = GLOW_CIRCLE
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.1"'
        ' width="256" height="256" viewBox="0 0 16 16">',
        "  <title>Tallowick launcher</title>",
        "  <defs>",
        '    <radialGradient id="glow" gradientUnits="userSpaceOnUse"'
        ' cx="%g" cy="%g" r="%g">' % (gx, gy, gr),
        _svg_stops(glow(256)),
        "    </radialGradient>",
        '    <linearGradient id="wax" gradientUnits="userSpaceOnUse"'
        ' x1="%g" y1="0" x2="%g" y2="0">' % (x0 + line, x1 - line),
        _svg_stops(WAX),
        "    </linearGradient>",
        "  </defs>",
        '  <circle cx="%g" cy="%g" r="%g" fill="url(#glow)"/>' % (gx, gy, gr),
        '  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
        % (x0, y0, x1 - x0, y1 - y0, radius, _svg_colour(OUTLINE)),
        '  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#wax)"/>'
        % (x0 + line, y0 + line, x1 - x0 - 2 * line, y1 - y0 - 2 * line, radius - line),
        '  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"'
        ' stroke-linecap="round"/>' % (wx0, wy0, wx1, wy1, _svg_colour(OUTLINE), 2 * wr),
        _svg_teardrop(fx, fy, fr, ftip, FLAME_RIM),
        _svg_teardrop(fx, fy, fr - rim, ftip + _tip_inset(rim), FLAME),
        _svg_teardrop(*FLAME_INNER, FLAME_CORE),
        "</svg>",
    ]
    return "\n".join(parts) + "\n"


def _tip_inset(d):
    """How far the tip of the outer flame moves down when it shrinks by d."""
    cx, cy, r, tip_y = FLAME_OUTER
    return d * (cy - tip_y) / r


# ---------------------------------------------------------------- small images


def draw_warning(scale=1):
    canvas = Canvas(16 * scale, 13 * scale, scale=scale)
    triangle = rounded_polygon([(8.0, -0.4), (15.6, 13.0), (0.4, 13.0)], 1.0)
    canvas.fill(triangle, solid(rgb("#6b4300")))
    canvas.fill(offset(triangle, -1.0),
                vertical(1.0, 12.0, [(0.0, rgb("#ffe066")), (1.0, rgb("#f5a300"))]))
    mark = rgb("#2a1c05")
    canvas.fill(rounded_rect(7.0, 4.0, 9.0, 8.0, 0.3), solid(mark))
    canvas.fill(rounded_rect(7.0, 9.0, 9.0, 11.0, 0.5), solid(mark))
    return canvas


def draw_badge(light, dark, rim, symbol, scale):
    """A glossy round badge with a white symbol, for the 32 px buttons."""
    canvas = Canvas(32 * scale, 32 * scale, scale=scale)
    badge = circle(16.0, 16.0, 15.0)
    canvas.fill(badge, solid(rim))
    canvas.fill(offset(badge, -1.2), vertical(2.0, 30.0, [(0.0, light), (1.0, dark)]))
    gloss = intersection(offset(badge, -2.5), circle(16.0, -9.0, 21.0))
    canvas.fill(gloss, vertical(2.0, 13.0, [(0.0, rgb("#ffffff", 0.45)),
                                            (1.0, rgb("#ffffff", 0.08))]))
    canvas.fill(offset_by(symbol, 0.0, 1.0), solid(rgb("#000000", 0.28)))
    canvas.fill(symbol, solid(rgb("#ffffff")))
    return canvas


def draw_add(scale=1):
    plus = union(rounded_rect(7.0, 13.0, 25.0, 19.0, 1.2),
                 rounded_rect(13.0, 7.0, 19.0, 25.0, 1.2))
    return draw_badge(rgb("#6fdc5a"), rgb("#1e8a2c"), rgb("#125c1c"), plus, scale)


def draw_delete(scale=1):
    cross = union(capsule(10.5, 10.5, 21.5, 21.5, 2.9),
                  capsule(21.5, 10.5, 10.5, 21.5, 2.9))
    return draw_badge(rgb("#ff7a6a"), rgb("#c21f1f"), rgb("#6e1010"), cross, scale)


# The arrows are drawn on 48 px in multiples of 3 px, so that they stay crisp
# when shown at 16 px.
UP_ARROW = [(24.0, 3.0), (45.0, 24.0), (33.0, 24.0), (33.0, 45.0),
            (15.0, 45.0), (15.0, 24.0), (3.0, 24.0)]


def draw_arrow(points, scale):
    canvas = Canvas(48 * scale, 48 * scale, scale=scale)
    arrow = rounded_polygon(points, 2.0)
    canvas.fill(arrow, solid(rgb("#0f3768")))
    canvas.fill(offset(arrow, -3.0),
                vertical(3.0, 45.0, [(0.0, rgb("#6cb2ff")), (1.0, rgb("#1c5fb8"))]))
    return canvas


def draw_up(scale=1):
    return draw_arrow(UP_ARROW, scale)


def draw_down(scale=1):
    return draw_arrow(mirrored_y(UP_ARROW, 48.0), scale)


# ---------------------------------------------------------------- file formats


def png_bytes(canvas):
    """A non-interlaced 8-bit RGBA PNG."""
    raw = b"".join(b"\x00" + row for row in canvas.rgba_rows())
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(raw, 9)) + _png_chunk(b"IEND", b""))


def argb32_bytes(canvas):
    """The pixels as the window system takes an icon: 32-bit words 0xAARRGGBB with straight
    alpha, in little-endian byte order (blue first), top row first, nothing else."""
    return b"".join(_bgra(row) for row in canvas.rgba_rows())


def _png_chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def ico_bytes(canvas):
    """An icon file with the canvas as its only image, a 32-bit BGRA bitmap."""
    size = canvas.width
    rows = canvas.rgba_rows()[::-1]  # bitmaps store the bottom row first
    colour = b"".join(_bgra(row) for row in rows)
    mask = b"".join(_and_mask_row(row) for row in rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                       len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                        len(image), len(directory) + 16)
    return directory + entry + image


def _bgra(row):
    out = bytearray(row)
    out[0::4], out[2::4] = row[2::4], row[0::4]
    return bytes(out)


def _and_mask_row(row):
    """One bit per pixel, set where the pixel is fully transparent."""
    width = len(row) // 4
    bits = bytearray((width + 31) // 32 * 4)
    for x in range(width):
        if row[4 * x + 3] == 0:
            bits[x // 8] |= 0x80 >> (x % 8)
    return bytes(bits)


RESOURCE_SCRIPT = """\
// Windows resources of the Tallowick launcher: the application icon.
LANGUAGE 9, 1 // LANG_ENGLISH, SUBLANG_ENGLISH_US (1033)

IDI_ICON1 ICON "tallowick.ico"
"""


# ---------------------------------------------------------------- main


# The images of the windows, each with larger variants named as the toolkit names them for
# screens with more pixels (warning@2x.png is warning.png at twice the size). The up and down
# arrows are drawn at three times the size they are shown at, so they need fewer.
SMALL_IMAGES = (
    ("warning", draw_warning, (2, 3, 4)),
    ("add", draw_add, (2, 3, 4)),
    ("delete", draw_delete, (2, 3, 4)),
    ("up", draw_up, (2,)),
    ("down", draw_down, (2,)),
)


def write(relative_path, data):
    path = os.path.join(HERE, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main():
    write("icon.png", png_bytes(draw_app_icon(16)))
    for size in WINDOW_ICON_SIZES[1:]:
        write("icon-%d.argb32" % size, argb32_bytes(draw_app_icon(size)))
    for name, draw, scales in SMALL_IMAGES:
        write(name + ".png", png_bytes(draw()))
        for scale in scales:
            write("%s@%dx.png" % (name, scale), png_bytes(draw(scale)))
    for size in APP_ICON_SIZES:
        write("../icons/tallowick-launcher-%d.png" % size, png_bytes(draw_app_icon(size)))
    write("../icons/tallowick-launcher.svg", app_icon_svg().encode("utf-8"))
    write("../windows/tallowick.ico", ico_bytes(draw_app_icon(ICO_SIZE)))
    write("../windows/tallowick.rc", RESOURCE_SCRIPT.encode("ascii"))


if __name__ == "__main__":
    main()
