#!/usr/bin/env python3
"""Draws the notice popup's background picture, editor/res/msgback.bmp: 285 x 138
pixels, 8 bits per pixel, a pale sky fading to white with soft rings in one corner.
Deterministic; run it again after changing the drawing:  python3 tools/msgback/msgback.py"""
import math
import os
import struct

W, H = 285, 138
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "editor", "res", "msgback.bmp")

# 256 shades from a light sky blue (index 0) to white (index 255).
palette = []
for i in range(256):
    t = i / 255
    r = round(178 + (255 - 178) * t)
    g = round(214 + (255 - 214) * t)
    b = round(244 + (255 - 244) * t)
    palette.append((r, g, b))


def shade(x, y):
    t = 0.35 + 0.65 * (y / (H - 1)) * 0.6 + 0.4 * (x / (W - 1)) * 0.5
    # Soft rings around the lower-left corner.
    d = math.hypot(x - 10, y - (H + 20))
    ring = 0.5 + 0.5 * math.cos(d / 9.0)
    fade = max(0.0, 1.0 - d / 150.0)
    t -= 0.22 * ring * fade
    # A thin highlight along the top edge.
    if y < 3:
        t = 1.0
    return max(0, min(255, round(t * 255)))


rows = []
stride = (W + 3) & ~3
for y in range(H - 1, -1, -1):  # bottom-up rows
    row = bytes(shade(x, y) for x in range(W))
    rows.append(row + bytes(stride - W))
pixels = b"".join(rows)
pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
header_size = 14 + 40 + len(pal)
file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(pixels), 2835, 2835, 256, 256)
with open(out, "wb") as f:
    f.write(file_header + info + pal + pixels)
print(out)
