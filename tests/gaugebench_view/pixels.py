#!/usr/bin/env python3
"""Pixels of the pictures the window tests meet: xwd screenshots, PNG files
(8-bit RGB or RGBA, as GDI+ writes them), and PNG files written for a person
to look at. Every picture is (width, height, rows of 0xRRGGBB ints)."""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    colours = fields[19]
    if bits_per_pixel != 32:
        raise ValueError(f'{path}: {bits_per_pixel} bits per pixel, expected 32')
    start = header_size + colours * 12
    order = '<' if byte_order == 0 else '>'

    def channel(pixel, mask):
        shift = (mask & -mask).bit_length() - 1
        return (pixel & mask) >> shift

    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        values = struct.unpack(f'{order}{width}I', line)
        rows.append([(channel(p, red_mask) << 16) | (channel(p, green_mask) << 8) | channel(p, blue_mask)
                     for p in values])
    return width, height, rows


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG file')
    at, idat, width = 8, b'', 0
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, bit_depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if bit_depth != 8 or colour_type not in (2, 6) or interlace:
                raise ValueError(f'{path}: PNG kind {bit_depth}/{colour_type}/{interlace} not read here')
            step = 3 if colour_type == 2 else 4
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            up_left = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append([(line[i] << 16) | (line[i + 1] << 8) | line[i + 2] for i in range(0, stride, step)])
        previous = line
    return width, height, rows


def read_bmp24(path):
    data = open(path, 'rb').read()
    offset = struct.unpack('<I', data[10:14])[0]
    width, height, _, bits = struct.unpack('<iiHH', data[18:30])
    if bits != 24:
        raise ValueError(f'{path}: {bits} bits per pixel, expected 24')
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        line = data[offset + stored * stride:offset + stored * stride + width * 3]
        rows.append([(line[i + 2] << 16) | (line[i + 1] << 8) | line[i] for i in range(0, width * 3, 3)])
    return width, abs(height), rows


def write_png(path, picture):
    width, height, rows = picture
    raw = b''.join(b'\0' + b''.join(struct.pack('>I', p)[1:] for p in row) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def crop(picture, x, y, width, height):
    return width, height, [row[x:x + width] for row in picture[2][y:y + height]]


def find(inner, outer, reach=64):
    """Where inner lies pixel for pixel inside outer (top-left, within reach), or None."""
    w, h, rows = inner
    for y in range(0, min(reach, outer[1] - h) + 1):
        for x in range(0, min(reach, outer[0] - w) + 1):
            if all(outer[2][y + j][x:x + w] == rows[j] for j in range(h)):
                return x, y
    return None


if __name__ == '__main__':
    # xwd -> png, for a person to look at: pixels.py IN.xwd OUT.png
    write_png(sys.argv[2], read_xwd(sys.argv[1]))
