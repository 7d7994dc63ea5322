#!/usr/bin/env python3
"""Check resources/macos/make_icns.py, which packs the macOS bundle's icon at build time.

    check_macos_icon.py SOURCE_DIR

Packs the launcher's 16, 32, 128 and 256 pixel icons the way the macOS build does, reads the
.icns file back and checks its framing (magic, total length, entry lengths) and that every entry
is one of the source PNG files, whole, under each type that stands for its size. Also checks
that an image no type stands for (the 48 x 48 one) is refused rather than dropped.
"""

import os
import struct
import subprocess
import sys
import tempfile

# Pixel size a side of each PNG entry type of an .icns file.
SIZE_OF_TYPE = {
    "icp4": 16, "icp5": 32, "icp6": 64, "ic07": 128, "ic08": 256, "ic09": 512, "ic10": 1024,
    "ic11": 32, "ic12": 64, "ic13": 256, "ic14": 512,
}


def read_icns(data):
    """The entries of an .icns file as {type: data}; raises ValueError on a framing fault."""
    if data[:4] != b"icns":
        raise ValueError("no 'icns' magic")
    (total,) = struct.unpack_from(">I", data, 4)
    if total != len(data):
        raise ValueError("header says %d bytes, the file has %d" % (total, len(data)))
    entries = {}
    offset = 8
    while offset < len(data):
        if offset + 8 > len(data):
            raise ValueError("truncated entry header at byte %d" % offset)
        kind = data[offset : offset + 4].decode("ascii")
        (length,) = struct.unpack_from(">I", data, offset + 4)
        if length < 8 or offset + length > len(data):
            raise ValueError("entry %s of %d bytes overruns the file" % (kind, length))
        if kind in entries:
            raise ValueError("entry %s twice" % kind)
        entries[kind] = data[offset + 8 : offset + length]
        offset += length
    return entries


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def main():
    source = sys.argv[1]
    script = os.path.join(source, "resources", "macos", "make_icns.py")
    icons = os.path.join(source, "resources", "icons")
    images = {}
    for size in (16, 32, 128, 256):
        with open(os.path.join(icons, "tallowick-launcher-%d.png" % size), "rb") as image:
            images[size] = image.read()
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "tallowick-launcher.icns")
        subprocess.run(
            [sys.executable, script, output]
            + [os.path.join(icons, "tallowick-launcher-%d.png" % s) for s in images],
            check=True,
        )
        with open(output, "rb") as icns:
            entries = read_icns(icns.read())

        expected = sorted(t for t, size in SIZE_OF_TYPE.items() if size in images)
        if sorted(entries) != expected:
            problems.append("entries %s, expected %s" % (sorted(entries), expected))
        for kind, data in sorted(entries.items()):
            size = SIZE_OF_TYPE.get(kind)
            if size is None:
                problems.append("entry %s is not a PNG icon type" % kind)
            elif png_size(data) != (size, size) or data != images.get(size):
                problems.append("entry %s is not the %d x %d source image" % (kind, size, size))

        refused = os.path.join(folder, "refused.icns")
        result = subprocess.run(
            [sys.executable, script, refused, os.path.join(icons, "tallowick-launcher-48.png")],
            capture_output=True,
            text=True,
        )
        if result.returncode == 0 or os.path.exists(refused) or "48 x 48" not in result.stderr:
            problems.append("a 48 x 48 image was not refused: %r" % result.stderr)

    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print("the .icns file holds %s" % ", ".join(sorted(entries)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
