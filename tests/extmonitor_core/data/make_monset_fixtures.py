#!/usr/bin/env python3
"""Writes the monitor-set fixtures of the file tests, byte by byte, without
the program's own writer: a valid file with a label, a text and an image,
and broken copies of it, one for each way a file can be wrong."""
import struct

def header(count, left=10, top=20, w=300, h=200, ow=280, oh=160, magic=0x1001):
    return struct.pack('<IiiIII', magic, left, top, (w & 0xFFFF) | (ow << 16),
                       (h & 0xFFFF) | (oh << 16), count)

def record(kind, index=0, mk=0, left=0, top=0, width=0, height=0, ident=0,
           color=0xFF00000F, align_v=0):
    words = [kind, index, mk, 0, 0, left, top, width, height,
             1,            # focusable
             color,        # Color
             0xFFFFFF,     # ltframe
             0xC0C0C0,     # dkframe
             0,            # Down
             0x000080,     # TextColor
             align_v,      # AlignV
             0,            # AlignH
             1, 0,         # rszable, nprable
             105, 35,      # ow, oh
             4, 12,        # minw, minh
             1000, 1000,   # maxw, maxh
             ident, kind]
    return struct.pack('<' + 'I' * 27, *[w & 0xFFFFFFFF for w in words])

def bmp_2x2():
    # 24-bit bottom-up: red, green / blue, white.
    rows = (bytes([255, 0, 0, 255, 255, 255]) + b'\0\0' +   # bottom row: blue, white
            bytes([0, 0, 255, 0, 255, 0]) + b'\0\0')        # top row: red, green
    info = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    size = 14 + len(info) + len(rows)
    return b'BM' + struct.pack('<IHHI', size, 0, 0, 54) + info + rows

text = 'Otáčky'.encode('cp1250')
records = (record(2, index=1, mk=0x0000FF, left=5, top=6, width=70, height=20,
                  ident=1010, align_v=-1) +
           record(1, index=0, left=80, top=6, width=50, height=20) +
           record(0, index=0, left=140, top=6, width=40, height=40))
texts = struct.pack('<II', 0, len(text)) + text + b'\0'
images = struct.pack('<I', 0) + bmp_2x2()
valid = header(3) + records + texts + images

def put(name, data):
    with open(name, 'wb') as f:
        f.write(data)

put('monset_valid.vmx', valid)
put('monset_bad_magic.vmx', header(3, magic=0x1002) + valid[24:])
put('monset_short_header.vmx', valid[:20])
put('monset_cut_records.vmx', valid[:24 + 108 + 50])
put('monset_bad_count.vmx', header(0x7FFFFFFF) + valid[24:])
put('monset_bad_text_index.vmx', header(3) + records + struct.pack('<II', 1, len(text)) +
    text + b'\0' + images)
put('monset_oversized_text.vmx', header(3) + records + struct.pack('<II', 0, 0xFFFFFFFF) + text)
put('monset_bad_picture_index.vmx', header(3) + records + texts + struct.pack('<I', 7) + bmp_2x2())
put('monset_broken_bitmap.vmx', header(3) + records + texts + struct.pack('<I', 0) +
    bmp_2x2()[:30])
put('monset_garbage_bitmap.vmx', header(3) + records + texts + struct.pack('<I', 0) +
    b'BM' + struct.pack('<I', 70) + b'\xAB' * 64)
