#!/usr/bin/env python3
"""Check what the launcher installs on Linux, straight from the install rules and as a .deb.

    check_install.py tree --cmake CMAKE --build DIR --source DIR --version V --homepage URL [--config C]
    check_install.py deb  --cpack CPACK --build DIR --source DIR --version V --homepage URL [--config C]

"tree" runs `cmake --install` into a temporary DESTDIR under the prefix /usr, checks that exactly
the expected files are there, validates the desktop entry and the software-centre metadata with
the freedesktop tools, and checks that the two agree with each other, with the installed files
and with the CMake project (version, homepage) and that the screenshots they name exist.
"deb" runs `cpack -G DEB` into a temporary folder and checks the package's fields and contents.
Only the Python 3 standard library is used, besides the tools named in tools/deps.sh.
"""

import argparse
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

APP_ID = "org.tallowick.Launcher"
PACKAGE = "tallowick-launcher"
ICON_SIZES = (16, 32, 48, 128, 256)

# Files under the installation prefix.
EXPECTED_FILES = sorted(
    ["bin/tallowick-launcher",
     "share/applications/%s.desktop" % APP_ID,
     "share/metainfo/%s.metainfo.xml" % APP_ID,
     "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
     "share/doc/%s/LICENSE" % PACKAGE,
     "share/doc/%s/README.md" % PACKAGE]
    + ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES]
)

# The tools and the package that brings each.
TOOLS = {
    "desktop-file-validate": "desktop-file-utils",
    "appstreamcli": "appstream",
    "dpkg-deb": "dpkg",
    "dpkg-shlibdeps": "dpkg-dev",
    "file": "file",  # cpack's Debian generator sorts the files with it
}


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def run(command, **kwargs):
    """Run a command, returning its output; a failure ends the check with its output."""
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit("FAIL: %s exited %d\n%s%s" % (" ".join(command), result.returncode,
                                                result.stdout, result.stderr))
    return result.stdout


def require_tools(*names):
    missing = ["%s (package %s)" % (n, TOOLS[n]) for n in names if not shutil.which(n)]
    if missing:
        sys.exit("FAIL: missing %s; tools/deps.sh installs them" % ", ".join(missing))


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def png_size(path):
    with open(path, "rb") as image:
        head = image.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check_tree(args, checks):
    require_tools("desktop-file-validate", "appstreamcli")
    with tempfile.TemporaryDirectory() as destdir:
        command = [args.cmake, "--install", args.build, "--prefix", "/usr"]
        if args.config:
            command += ["--config", args.config]
        run(command, env=dict(os.environ, DESTDIR=destdir))
        prefix = os.path.join(destdir, "usr")
        checks.expect(files_under(destdir) == ["usr/" + f for f in EXPECTED_FILES],
                      "installed files %s, expected under usr/: %s"
                      % (files_under(destdir), EXPECTED_FILES))
        program = os.path.join(prefix, "bin", "tallowick-launcher")
        checks.expect(os.access(program, os.X_OK), "bin/tallowick-launcher is not executable")
        for size in ICON_SIZES:
            icon = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))
            if os.path.exists(icon):
                checks.expect(png_size(icon) == (size, size),
                              "the %dx%d icon is %s" % (size, size, png_size(icon)))

        desktop_path = os.path.join(prefix, "share/applications/%s.desktop" % APP_ID)
        metainfo_path = os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID)
        if not (os.path.exists(desktop_path) and os.path.exists(metainfo_path)):
            return
        run(["desktop-file-validate", desktop_path])
        run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo_path])
        check_desktop_entry(desktop_path, prefix, checks)
        check_metainfo(metainfo_path, args, checks)


def check_desktop_entry(path, prefix, checks):
    entry = configparser.RawConfigParser(interpolation=None, strict=True)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    section = entry["Desktop Entry"]
    program = section.get("Exec", "").split()[0:1]
    checks.expect(program == ["tallowick-launcher"] and
                  os.path.exists(os.path.join(prefix, "bin", program[0])),
                  "Exec=%s does not start the installed launcher" % section.get("Exec"))
    icon = section.get("Icon", "")
    checks.expect(os.path.exists(os.path.join(prefix, "share/icons/hicolor/scalable/apps",
                                              icon + ".svg")),
                  "Icon=%s is not an installed icon name" % icon)
    checks.expect("Game" in section.get("Categories", "").split(";"),
                  "Categories=%s lacks Game" % section.get("Categories"))
    for key in ("Name", "Comment"):
        checks.expect(section.get(key + "[fr]", "") not in ("", section.get(key)),
                      "%s has no French form" % key)


def check_metainfo(path, args, checks):
    component = ET.parse(path).getroot()
    checks.expect(component.findtext("id") == APP_ID, "metainfo id is not %s" % APP_ID)
    launchable = component.find("launchable[@type='desktop-id']")
    checks.expect(launchable is not None and launchable.text == APP_ID + ".desktop",
                  "metainfo does not launch %s.desktop" % APP_ID)
    releases = component.findall("releases/release")
    newest = releases[0].get("version") if releases else None
    checks.expect(newest == args.version,
                  "newest release in the metainfo is %s, the CMake project is %s"
                  % (newest, args.version))
    homepage = component.findtext("url[@type='homepage']")
    checks.expect(homepage == args.homepage,
                  "metainfo homepage %s, the CMake project's is %s" % (homepage, args.homepage))
    with open(os.path.join(args.source, "LICENSE"), encoding="utf-8") as licence:
        checks.expect(licence.readline().split()[0] == component.findtext("project_license"),
                      "metainfo project_license does not name the LICENSE file's licence")
    images = [i.text.strip() for i in component.findall("screenshots/screenshot/image")]
    checks.expect(images, "metainfo shows no screenshot")
    for image in images:
        if checks.expect(image.startswith(args.homepage),
                         "screenshot %s is not under the homepage" % image):
            relative = image[len(args.homepage):]
            checks.expect(os.path.isfile(os.path.join(args.source, relative)),
                          "screenshot %s is not in the repository" % relative)


def check_deb(args, checks):
    require_tools("dpkg-deb", "dpkg-shlibdeps", "file", "desktop-file-validate", "appstreamcli")
    with tempfile.TemporaryDirectory() as folder:
        command = [args.cpack, "-G", "DEB", "-B", folder,
                   "--config", os.path.join(args.build, "CPackConfig.cmake")]
        if args.config:
            command += ["-C", args.config]
        run(command)
        debs = [f for f in os.listdir(folder) if f.endswith(".deb")]
        if not checks.expect(len(debs) == 1, "cpack made %s, not one .deb" % debs):
            return
        deb = os.path.join(folder, debs[0])

        fields = {}
        for name in ("Package", "Version", "Section", "Architecture", "Maintainer", "Depends",
                     "Description"):
            fields[name] = run(["dpkg-deb", "-f", deb, name]).strip()
        checks.expect(fields["Package"] == PACKAGE, "Package: %s" % fields["Package"])
        checks.expect(fields["Version"] == args.version, "Version: %s" % fields["Version"])
        checks.expect(fields["Section"] == "games", "Section: %s" % fields["Section"])
        checks.expect(debs[0] == "%s_%s_%s.deb" % (PACKAGE, args.version, fields["Architecture"]),
                      "the package file is named %s" % debs[0])
        checks.expect(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields["Maintainer"]),
                      "Maintainer: %s" % fields["Maintainer"])
        checks.expect(fields["Description"], "no Description")
        depends = {re.split(r"[\s(]", alternative.strip())[0]
                   for dependency in fields["Depends"].split(",")
                   for alternative in dependency.split("|")}
        for library in ("libqt6widgets6", "libqt6gui6", "libqt6core6"):
            checks.expect(library in depends,
                          "Depends: %s lacks %s" % (fields["Depends"], library))

        contents = {}
        for line in run(["dpkg-deb", "-c", deb]).splitlines():
            mode, path = line.split()[0], line.split()[-1]
            if not mode.startswith("d"):
                contents[os.path.normpath(path)] = mode
        expected = ["usr/" + f for f in EXPECTED_FILES]
        checks.expect(sorted(contents) == expected,
                      "package files %s, expected %s" % (sorted(contents), expected))
        checks.expect(contents.get("usr/bin/tallowick-launcher", "").startswith("-rwxr-xr-x"),
                      "usr/bin/tallowick-launcher is not an executable file in the package")

        # What the package unpacks must pass the same validators as the install tree.
        unpacked = os.path.join(folder, "unpacked")
        run(["dpkg-deb", "-x", deb, unpacked])
        run(["desktop-file-validate",
             os.path.join(unpacked, "usr/share/applications/%s.desktop" % APP_ID)])
        run(["appstreamcli", "validate", "--no-net", "--pedantic",
             os.path.join(unpacked, "usr/share/metainfo/%s.metainfo.xml" % APP_ID)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=("tree", "deb"))
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--homepage", required=True)
    parser.add_argument("--config", default="")
    args = parser.parse_args()
    checks = Checks()
    (check_tree if args.what == "tree" else check_deb)(args, checks)
    for failure in checks.failures:
        print("FAIL:", failure)
    if checks.failures:
        return 1
    print("%s: all checks passed" % args.what)
    return 0


if __name__ == "__main__":
    sys.exit(main())
