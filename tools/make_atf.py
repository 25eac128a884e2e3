#!/usr/bin/env python3
"""Makes our ".atf" texture containers from PNG files.

The container: 16-byte header (b"TATF", width and height as little-endian uint32, format byte 0
for straight RGBA8, 3 reserved zero bytes) followed by the zlib-deflated RGBA8 pixels, rows from
the top. Usage: tools/make_atf.py input.png [output.atf]   (default: the input with .atf)
"""
import struct
import sys
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Decodes an 8-bit PNG (grey, grey+alpha, RGB, RGBA or palette) to RGBA8 bytes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, palette, trns = 8, b"", None, None
    width = height = depth = colour = interlace = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0:
        raise ValueError(f"{path}: only 8-bit, non-interlaced PNG files are supported")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, corner)) & 0xFF
        rows.append(line)
        prev = line
    out = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 0:
                out += bytes((px[0], px[0], px[0], 255))
            elif colour == 4:
                out += bytes((px[0], px[0], px[0], px[1]))
            elif colour == 2:
                out += bytes((px[0], px[1], px[2], 255))
            elif colour == 6:
                out += px
            else:
                i = px[0]
                alpha = trns[i] if trns is not None and i < len(trns) else 255
                out += palette[i * 3:i * 3 + 3] + bytes((alpha,))
    return width, height, bytes(out)


def write_atf(path, width, height, rgba):
    header = b"TATF" + struct.pack("<IIB3x", width, height, 0)
    with open(path, "wb") as f:
        f.write(header + zlib.compress(rgba, 9))


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    source = argv[1]
    target = argv[2] if len(argv) > 2 else source.rsplit(".", 1)[0] + ".atf"
    width, height, rgba = read_png(source)
    write_atf(target, width, height, rgba)
    print(f"{target}: {width} x {height}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
