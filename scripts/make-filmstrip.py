#!/usr/bin/env python3
"""Draws a knob filmstrip: FRAMES square frames stacked vertically, one per
position along a 300-degree arc, as PNG files at 1x and 2x (name.png and
name@2x.png), with nothing but the standard library.

Each frame is a shaded metal cap with a dark ring, a light pointer line
and an orange arc of the value along its edge, drawn with 4 x 4
supersampling so that the edges are smooth.

Usage: scripts/make-filmstrip.py OUT.png [FRAMES [SIDE]]   (64 frames of 48)
"""
import math
import struct
import sys
import zlib


def png(path, width, height, rows):
    """Writes 8-bit RGBA rows (bytes of 4 * width each) as a PNG file."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(
            ">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                             0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def frame(side, part):
    """One frame's rows at `part` (0 to 1) of the arc."""
    c = side / 2.0
    radius = side * 0.46
    angle = math.radians(30 + 300 * part)  # 0 down, clockwise
    # The pointer's direction on the screen.
    px, py = -math.sin(angle), math.cos(angle)
    n = 4
    rows = []
    for y in range(side):
        row = bytearray()
        for x in range(side):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    fx = x + (sx + 0.5) / n - c
                    fy = y + (sy + 0.5) / n - c
                    r = math.hypot(fx, fy)
                    colour = None
                    a = (math.degrees(math.atan2(-fx, fy)) % 360)
                    if r <= radius:
                        # Cap: light from the top left.
                        shade = 0.55 + 0.35 * (-(fx + fy) / (2 * radius))
                        g = int(255 * max(0.0, min(1.0, shade)))
                        colour = (g, g, int(g * 1.04) if g < 245 else 255)
                        if r > radius * 0.86:
                            colour = (40, 42, 48)
                        # The pointer: a light bar from the middle outwards.
                        along = fx * px + fy * py
                        across = abs(fx * py - fy * px)
                        if radius * 0.2 < along < radius * 0.8 and across < side * 0.035:
                            colour = (250, 250, 245)
                        if r > radius * 0.86 and 30 <= a <= 30 + 300 * part:
                            colour = (255, 140, 20)
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 255
            k = n * n
            alpha = acc[3] / k
            if alpha > 0:
                row += bytes((int(acc[0] / (acc[3] / 255)), int(acc[1] / (acc[3] / 255)),
                              int(acc[2] / (acc[3] / 255)), int(alpha)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def strip(path, frames, side):
    rows = []
    for f in range(frames):
        rows += frame(side, f / max(1, frames - 1))
    png(path, side, side * frames, rows)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    side = int(sys.argv[3]) if len(sys.argv) > 3 else 48
    strip(out, frames, side)
    stem = out[:-4] if out.endswith(".png") else out
    strip(stem + "@2x.png", frames, 2 * side)
    return 0


if __name__ == "__main__":
    sys.exit(main())
