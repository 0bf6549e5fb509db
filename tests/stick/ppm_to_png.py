"""QEMU's screendump (binary PPM, P6, 8 bits a channel) as a PNG, with the standard library alone."""
import re
import struct
import sys
import zlib


def Chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def PpmToPng(ppm_path, png_path):
    data = open(ppm_path, "rb").read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if not header:
        raise ValueError(f"{ppm_path} is no 8-bit binary PPM")
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    row = width * 3
    raw = b"".join(b"\0" + pixels[y * row:(y + 1) * row] for y in range(height))
    with open(png_path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(Chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(Chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(Chunk(b"IEND", b""))


if __name__ == "__main__":
    PpmToPng(sys.argv[1], sys.argv[2])
