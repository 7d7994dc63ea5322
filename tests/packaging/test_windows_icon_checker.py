#!/usr/bin/env python3
"""Prove that check_windows_icon.py tells a right launcher icon from the usual wrong ones.

Each case writes an .ico and a .rc into a temporary folder, compiles them with the resource
compiler as a Windows build would and runs the checker on them. A right icon must pass, so that
the rejections below are the checker seeing the fault and not rejecting everything. Exits 77,
the test suite's "skipped", when the resource compiler is not installed.
"""

import os
import shutil
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_windows_icon  # noqa: E402


def bitmap_image(size):
    """A size x size 32-bit icon image as a DIB: header, BGRA rows bottom-up, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes((40, 80, 200, 255)) * (size * size)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def png_image(size):
    """A size x size RGBA PNG file."""

    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    rows = b"".join(b"\0" + bytes((200, 80, 40, 255)) * size for _ in range(size))
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(rows))
        + chunk(b"IEND", b"")
    )


def ico_file(size, image):
    """An .ico file holding one image."""
    side = size if size < 256 else 0
    entry = struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


US_ENGLISH = "LANGUAGE 9, 1\n"

# name, .rc text, .ico content, a phrase the checker's complaint must hold (None: accepted)
CASES = [
    ("a 128 x 128 bitmap icon is accepted",
     US_ENGLISH + 'IDI_ICON1 ICON "icon.ico"\n', ico_file(128, bitmap_image(128)), None),
    ("a PNG-compressed icon is rejected",
     US_ENGLISH + 'IDI_ICON1 ICON "icon.ico"\n', ico_file(128, png_image(128)), "stored as PNG"),
    ("a 64 x 64 icon is rejected",
     US_ENGLISH + 'IDI_ICON1 ICON "icon.ico"\n', ico_file(64, bitmap_image(64)), "64 x 64"),
    ("resources without any icon are rejected",
     US_ENGLISH + 'STRINGTABLE\nBEGIN\n  1 "Tallowick"\nEND\n', None, "no icon group"),
    ("an icon under another name is rejected",
     US_ENGLISH + 'APPICON ICON "icon.ico"\n', ico_file(128, bitmap_image(128)), "no icon group"),
    ("an icon in French is rejected",
     "LANGUAGE 12, 1\n" + 'IDI_ICON1 ICON "icon.ico"\n', ico_file(128, bitmap_image(128)),
     "language is 1036"),
]


def main():
    windres = shutil.which(check_windows_icon.WINDRES)
    if not windres:
        print("skipped: %s is not installed" % check_windows_icon.WINDRES)
        return check_windows_icon.SKIPPED
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        for number, (name, rc_text, ico, complaint) in enumerate(CASES):
            folder = os.path.join(root, str(number))
            os.mkdir(folder)
            if ico is not None:
                with open(os.path.join(folder, "icon.ico"), "wb") as icon:
                    icon.write(ico)
            rc_path = os.path.join(folder, "icon.rc")
            with open(rc_path, "w", encoding="ascii") as rc:
                rc.write(rc_text)
            problems = check_windows_icon.check_file(rc_path, windres)
            if complaint is None:
                ok = problems == []
            else:
                ok = any(complaint in problem for problem in problems)
            print("%s: %s%s" % ("PASS" if ok else "FAIL", name, "" if ok else " %r" % problems))
            failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
