#!/usr/bin/env python3
"""Pack PNG images into a macOS icon file (.icns), for the application bundle.

    make_icns.py OUTPUT.icns IMAGE.png...

An .icns file is the magic "icns" and the total file length (big-endian 32 bits), followed by
entries of a four-letter type, the entry's length including its 8-byte header, and the data.
Since macOS 10.7 the data of the types below may be a whole PNG file. Each image goes in under
every type that stands for its pixel size: a 32 x 32 image is both the 32-point icon and the
16-point icon at double resolution. A size that no type stands for is an error, so that a
misplaced image is not silently dropped. Only the Python 3 standard library is used.
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

# Pixel size -> entry types whose image has that many pixels a side.
TYPES_BY_SIZE = {
    16: ("icp4",),
    32: ("icp5", "ic11"),
    64: ("icp6", "ic12"),
    128: ("ic07",),
    256: ("ic08", "ic13"),
    512: ("ic09", "ic14"),
    1024: ("ic10",),
}


def png_size(data, name):
    """Width and height from a PNG's header chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError("%s is not a PNG image" % name)
    return struct.unpack(">II", data[16:24])


def icns_bytes(images):
    """The .icns file for a list of (name, PNG data)."""
    entries = {}
    for name, data in images:
        width, height = png_size(data, name)
        if width != height or width not in TYPES_BY_SIZE:
            raise ValueError(
                "%s is %d x %d; an icon image must be square, one of %s pixels a side"
                % (name, width, height, ", ".join(str(s) for s in TYPES_BY_SIZE))
            )
        for icon_type in TYPES_BY_SIZE[width]:
            if icon_type in entries:
                raise ValueError("two images of %d x %d" % (width, width))
            entries[icon_type] = data
    body = b"".join(
        icon_type.encode("ascii") + struct.pack(">I", 8 + len(data)) + data
        for icon_type, data in sorted(entries.items())
    )
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main(argv):
    if len(argv) < 3:
        print("usage: make_icns.py OUTPUT.icns IMAGE.png...", file=sys.stderr)
        return 2
    images = []
    for path in argv[2:]:
        with open(path, "rb") as image:
            images.append((path, image.read()))
    try:
        content = icns_bytes(images)
    except ValueError as error:
        print("make_icns.py: %s" % error, file=sys.stderr)
        return 1
    with open(argv[1], "wb") as output:
        output.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
