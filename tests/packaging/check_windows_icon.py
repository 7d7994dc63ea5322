#!/usr/bin/env python3
"""Check the Windows icon resource that gives the launcher's executable its file icon.

    check_windows_icon.py [--windres PROGRAM] FILE.rc|FILE.res

A .rc file is first compiled with the MinGW resource compiler (found on PATH unless given); a
.res file is read as it is. The resources must hold an icon group named "IDI_ICON1" in US English
(language 1033) with exactly one image: 128 x 128 pixels, 32 bits per pixel, stored as a bitmap
(a DIB, which every version of the Windows shell reads) and not as PNG. Prints what is wrong and
exits 1; exits 77, the test suite's "skipped", when a .rc is given and no resource compiler is
installed. Only the Python 3 standard library is used.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

RT_ICON = 3
RT_GROUP_ICON = 14
LANG_EN_US = 1033
GROUP_NAME = "IDI_ICON1"
WINDRES = "x86_64-w64-mingw32-windres"
SKIPPED = 77


def _name_or_id(data, offset):
    """A resource type or name in a .res header: an ordinal (0xFFFF, id) or a UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        (ordinal,) = struct.unpack_from("<H", data, offset + 2)
        return ordinal, offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """The resources of a 32-bit .res file as a list of dicts (type, name, language, data)."""
    resources = []
    offset = 0
    while offset + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        if header_size < 32 or offset + header_size + data_size > len(data):
            raise ValueError("truncated or damaged resource at byte %d" % offset)
        res_type, position = _name_or_id(data, offset + 8)
        name, position = _name_or_id(data, position)
        position = (position + 3) & ~3
        _, _, language = struct.unpack_from("<IHH", data, position)
        body_start = offset + header_size
        resources.append(
            {
                "type": res_type,
                "name": name,
                "language": language,
                "data": data[body_start : body_start + data_size],
            }
        )
        offset = (body_start + data_size + 3) & ~3
    # The first entry of every .res file is an empty marker of type 0.
    return [r for r in resources if r["type"] != 0]


def problems_in(resources):
    """What is wrong with the launcher's icon in these resources; an empty list when nothing."""
    groups = [r for r in resources if r["type"] == RT_GROUP_ICON and r["name"] == GROUP_NAME]
    if not groups:
        return ["no icon group named %s" % GROUP_NAME]
    if len(groups) > 1:
        return ["%d icon groups named %s" % (len(groups), GROUP_NAME)]
    group = groups[0]
    problems = []
    if group["language"] != LANG_EN_US:
        problems.append("icon group language is %d, not %d" % (group["language"], LANG_EN_US))

    directory = group["data"]
    _, kind, count = struct.unpack_from("<HHH", directory, 0)
    if kind != 1:
        problems.append("icon group is of kind %d, not an icon (1)" % kind)
    if count != 1:
        return problems + ["icon group holds %d images, not exactly one" % count]
    width, height, _, _, _, bits, _, image_id = struct.unpack_from("<BBBBHHIH", directory, 6)
    width, height = width or 256, height or 256
    if (width, height) != (128, 128):
        problems.append("icon group lists a %d x %d image, not 128 x 128" % (width, height))
    if bits != 32:
        problems.append("icon group lists %d bits per pixel, not 32" % bits)

    images = [r for r in resources if r["type"] == RT_ICON and r["name"] == image_id]
    if len(images) != 1:
        return problems + ["the icon group's image %d is not in the resources" % image_id]
    image = images[0]
    if image["language"] != LANG_EN_US:
        problems.append("icon image language is %d, not %d" % (image["language"], LANG_EN_US))
    pixels = image["data"]
    if pixels[:8] == b"\x89PNG\r\n\x1a\n":
        return problems + ["the icon image is stored as PNG, not as a bitmap"]
    if len(pixels) < 40 or struct.unpack_from("<I", pixels, 0)[0] != 40:
        return problems + ["the icon image does not start with a bitmap header"]
    _, dib_width, dib_height, _, dib_bits, compression = struct.unpack_from("<IiiHHI", pixels, 0)
    # An icon bitmap is twice as high as the icon: the colour image, then the AND mask.
    if (dib_width, dib_height) != (128, 256):
        problems.append(
            "the icon bitmap is %d x %d, not 128 x 128 (header height 256)"
            % (dib_width, dib_height // 2)
        )
    if dib_bits != 32:
        problems.append("the icon bitmap has %d bits per pixel, not 32" % dib_bits)
    if compression != 0:
        problems.append("the icon bitmap is compressed (kind %d)" % compression)
    return problems


def compile_rc(rc_path, windres, folder):
    """Compile rc_path into a .res file in folder, the way a Windows build compiles it."""
    res_path = os.path.join(folder, "resources.res")
    subprocess.run(
        [windres, "--preprocessor=cpp", "-O", "res", "-i", rc_path, "-o", res_path],
        check=True,
    )
    return res_path


def check_file(path, windres=None):
    """Problems of the icon in a .rc or .res file; None when a .rc cannot be compiled here."""
    with tempfile.TemporaryDirectory() as folder:
        if path.endswith(".rc"):
            windres = windres or shutil.which(WINDRES)
            if not windres:
                return None
            try:
                path = compile_rc(path, windres, folder)
            except subprocess.CalledProcessError:
                return ["%s could not compile it" % os.path.basename(windres)]
        with open(path, "rb") as res:
            data = res.read()
    try:
        return problems_in(read_res(data))
    except (ValueError, struct.error) as error:
        return ["unreadable resources: %s" % error]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windres", help="resource compiler (default: %s on PATH)" % WINDRES)
    parser.add_argument("file", help="a .rc file to compile, or a compiled .res file")
    args = parser.parse_args()
    problems = check_file(args.file, args.windres)
    if problems is None:
        print("skipped: %s is not installed (package binutils-mingw-w64-x86-64)" % WINDRES)
        return SKIPPED
    for problem in problems:
        print("%s: %s" % (args.file, problem))
    if problems:
        return 1
    print("%s: IDI_ICON1 is one 128 x 128 32-bit bitmap in US English" % args.file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
