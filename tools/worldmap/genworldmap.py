#!/usr/bin/env python3
"""Draws the world-map picture of the map picker from the game tables.

    python3 tools/worldmap/genworldmap.py [out.bmp]

writes data/Setting/Default/smmap.bmp (or out.bmp): a 650 x 506 picture, 8 bits
a pixel, the size of the picker's client area. Each region of the world is
land of its own colour around its areas; every area of the picker is outlined
and carries its number (red where aggressive monsters live, as the picker's
legend says); cities carry a castle; the mountain range carries peaks. No land
reaches the picker's own texts (gentables.py checks the areas against them),
and the corner of its legend is dark, so they can be read.

Everything comes from tools/gentables/gentables.py (areas, maps, regions) and
from fixed rules below, with no randomness and no fonts: the same tables give
the same bytes on every machine. Run it after gentables.py. Not shipped.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gentables"))
import gentables as g  # noqa: E402

WIDTH, HEIGHT = 650, 506
SEA = (16, 42, 74)
PANEL = (0, 0, 0)

# Land colour of each region, by the map-id prefix of its areas.
REGION_COLOURS = [
    ("frostpk", (196, 212, 226)), ("frp_", (196, 212, 226)),
    ("velmora", (86, 140, 66)), ("vmr_", (86, 140, 66)),
    ("ironhold", (126, 110, 94)), ("irh_", (126, 110, 94)),
    ("mistvale", (44, 96, 64)), ("mst_", (44, 96, 64)),
    ("sandgate", (202, 172, 104)), ("snd_", (202, 172, 104)),
    ("amber", (176, 152, 62)), ("amb_", (176, 152, 62)),
    ("starwatch", (96, 96, 150)), ("stw_", (96, 96, 150)),
    ("swamp_", (72, 84, 48)), ("oldwar_", (128, 76, 56)), ("giant_", (150, 106, 72)),
    ("ruins_", (116, 112, 108)), (g.RANGE_ID, (112, 84, 56)),
    ("jadeport", (64, 144, 134)), ("jdp_", (64, 144, 134)),
    ("road_", (150, 132, 92)), ("relay_", (150, 132, 92)),
]

# Maps where monsters attack on sight: their numbers are red.
AGGRESSIVE = {
    "frp_fld06", "frp_fld07", "frp_ice1", "vmr_tomb1", "vmr_sewer1", "irh_fld07", "irh_mine1",
    "mst_fld08", "mst_fairy1", "snd_fld07", "snd_fld08", "snd_pyra1", "snd_worm1", "amb_hive1",
    "stw_tower1", "swamp_02", "swamp_03", "oldwar_01", "oldwar_02", "giant_01", "giant_02",
    "ruins_02", "ruins_03", g.RANGE_ID, "jdp_wreck1",
}

# Digits of 3 x 5 dots, drawn twice as large.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}

CASTLE = [
    "#.#.#.#",
    "#######",
    ".#####.",
    ".##.##.",
    ".##.##.",
]

PEAK = [
    "...#...",
    "..###..",
    ".#####.",
    "#######",
]


def region_colour(map_id):
    for prefix, colour in REGION_COLOURS:
        if map_id == prefix or map_id.startswith(prefix):
            return colour
    raise KeyError(map_id)


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour)


def hash2(x, y, seed):
    """A fixed pseudo-random value in [0, 1) for a lattice point."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0


def value_noise(x, y, cell, seed):
    """Smooth noise in [0, 1): the lattice values blended across each cell."""
    gx, gy = x // cell, y // cell
    fx, fy = (x % cell) / cell, (y % cell) / cell
    a, b = hash2(gx, gy, seed), hash2(gx + 1, gy, seed)
    c, d = hash2(gx, gy + 1, seed), hash2(gx + 1, gy + 1, seed)
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return top + (bottom - top) * fy


def distance_to_rect(x, y, rect):
    left, top, w, h = rect
    dx = max(left - x, 0, x - (left + w - 1))
    dy = max(top - y, 0, y - (top + h))
    return (dx * dx + dy * dy) ** 0.5


class Canvas:
    def __init__(self):
        self.pixels = [[SEA] * WIDTH for _ in range(HEIGHT)]

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = colour

    def fill(self, left, top, w, h, colour):
        for y in range(top, top + h):
            for x in range(left, left + w):
                self.put(x, y, colour)

    def outline(self, left, top, w, h, colour):
        for x in range(left, left + w):
            self.put(x, top, colour)
            self.put(x, top + h - 1, colour)
        for y in range(top, top + h):
            self.put(left, y, colour)
            self.put(left + w - 1, y, colour)

    def glyph(self, rows, left, top, colour, scale=1, edge=None):
        """Dots of `rows` ('#') with an edge of one pixel around them."""
        dots = [(left + c * scale + i, top + r * scale + j)
                for r, row in enumerate(rows) for c, ch in enumerate(row) if ch == "#"
                for i in range(scale) for j in range(scale)]
        if edge is not None:
            for x, y in dots:
                for dx in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        self.put(x + dx, y + dy, edge)
        for x, y in dots:
            self.put(x, y, colour)


def draw_land(canvas, areas):
    """Land around the areas: each pixel near an area takes the colour of the
    nearest one's region, shaded in five steps by smooth noise; a light rim at the coast and
    a dark line where two regions meet."""
    reach = 14
    nearest = [[None] * WIDTH for _ in range(HEIGHT)]
    best = [[reach + 1.0] * WIDTH for _ in range(HEIGHT)]
    for k, (rect, map_id) in enumerate(areas):
        left, top, w, h = rect
        for y in range(max(0, top - reach), min(HEIGHT, top + h + reach + 1)):
            for x in range(max(0, left - reach), min(WIDTH, left + w + reach)):
                d = distance_to_rect(x, y, rect)
                if d < best[y][x]:
                    best[y][x] = d
                    nearest[y][x] = region_colour(map_id)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            wave = value_noise(x, y, 9, 3)
            coast = 8 + 6 * value_noise(x, y, 13, 1)
            colour = nearest[y][x]
            if colour is None or best[y][x] > coast:
                canvas.pixels[y][x] = shade(SEA, 0.85 + 0.075 * int(wave * 5))
            elif best[y][x] > coast - 2:
                canvas.pixels[y][x] = (176, 164, 124)
            else:
                canvas.pixels[y][x] = shade(colour, 0.82 + 0.075 * int(value_noise(x, y, 7, 2) * 5))
    for y in range(1, HEIGHT):
        for x in range(1, WIDTH):
            here = nearest[y][x]
            if here is None or best[y][x] > 6:
                continue
            if nearest[y][x - 1] not in (None, here) or nearest[y - 1][x] not in (None, here):
                canvas.pixels[y][x] = (40, 34, 28)


def draw_area(canvas, number, rect, map_id, is_city):
    left, top, w, h = rect
    base = region_colour(map_id)
    light = tuple(min(255, c + 40) for c in base)
    dark = shade(base, 0.45)
    # The area's bottom edge belongs to it: the outline is h + 1 rows high.
    canvas.outline(left, top, w, h + 1, dark)
    canvas.outline(left + 1, top + 1, w - 2, h - 1, light)
    if is_city:
        canvas.outline(left + 2, top + 2, w - 4, h - 3, (232, 196, 64))
        canvas.glyph(CASTLE, left + w - 11, top + 4, (240, 208, 72), edge=(40, 30, 10))
    if map_id == g.RANGE_ID:
        for px, py in ((left + 4, top + h - 9), (left + w - 12, top + h - 12)):
            canvas.glyph(PEAK, px, py, (214, 206, 196), edge=(60, 44, 30))
    text = str(number)
    colour = (232, 32, 32) if map_id in AGGRESSIVE else (255, 255, 255)
    width = len(text) * 8 - 2
    x = left + (w - width) // 2
    y = top + (h + 1 - 10) // 2
    for i, ch in enumerate(text):
        canvas.glyph(DIGITS[ch], x + i * 8, y, colour, scale=2, edge=(0, 0, 0))


def draw_legend_panel(canvas):
    """Dark ground at the top left, where the picker shows the hovered area's
    number, name and id and its legend (the legend's line reaches lower, up to
    the mountain range's first area)."""
    canvas.fill(0, 0, 352, 42, PANEL)
    canvas.fill(150, 42, 202, 10, PANEL)


def write_bmp(path, pixels):
    colours = sorted({c for row in pixels for c in row})
    assert len(colours) <= 256, len(colours)
    index = {c: i for i, c in enumerate(colours)}
    stride = (WIDTH + 3) & ~3
    rows = []
    for row in reversed(pixels):  # bottom-up, as BMP stores them
        line = bytes(index[c] for c in row)
        rows.append(line + b"\0" * (stride - WIDTH))
    palette = b"".join(struct.pack("<BBBB", b, gr, r, 0) for r, gr, b in colours)
    data = b"".join(rows)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(data), 2835, 2835,
                       len(colours), 0)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def main():
    world = g.build_world()
    areas = list(zip(g.WORLD_RECTS, world))
    cities = {c for c, _, _ in g.CITIES}
    canvas = Canvas()
    draw_land(canvas, areas)
    draw_legend_panel(canvas)
    for k, (rect, map_id) in enumerate(areas):
        draw_area(canvas, k + 1, rect, map_id, map_id in cities)
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        g.ROOT, "data", "Setting", "Default", "smmap.bmp")
    write_bmp(out, canvas.pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
