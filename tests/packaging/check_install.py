#!/usr/bin/env python3
"""Check what the launcher installs on Linux, straight from the install rules and as a .deb.

    check_install.py tree      --cmake CMAKE --build DIR --source DIR --version V --homepage URL [--config C]
    check_install.py deb       --cpack CPACK --build DIR --source DIR --version V --homepage URL [--config C]
    check_install.py uninstall --cmake CMAKE --build DIR --source DIR --version V --homepage URL [--config C]

"tree" runs `cmake --install` into a temporary DESTDIR under the prefix /usr, checks that exactly
the expected files are there, validates the desktop entry and the software-centre metadata with
the freedesktop tools, and checks that the two agree with each other, with the installed files
and with the CMake project (version, homepage) and that the screenshots they name exist.
"deb" runs `cpack -G "DEB;TGZ"` into a temporary folder, checks the package's fields and contents
and has lintian find neither errors nor warnings in it; in an optimised configuration it also
checks that the program is hardened (BIND_NOW, RELRO, PIE, stack protector). Packaging must leave
the build's install record alone, and the tarball's desktop entry name the wrapper alone.
"uninstall" installs twice into a temporary prefix that already holds files and folders, runs
the uninstall script as the README says and checks that exactly what was there before remains.
Only the Python 3 standard library is used, besides the tools named in tools/deps.sh.
"""

import argparse
import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import xml.etree.ElementTree as ET

APP_ID = "org.tallowick.Launcher"
PACKAGE = "tallowick-launcher"
ICON_SIZES = (16, 32, 48, 128, 256)

# Files under the installation prefix.
PROGRAM = "games/tallowick-launcher"
WRAPPER = "games/tallowick-launcher-desktop"
MAN_PAGE = "share/man/man6/tallowick-launcher.6.gz"
WRAPPER_MAN_PAGE = "share/man/man6/tallowick-launcher-desktop.6.gz"
EXPECTED_FILES = sorted(
    [PROGRAM, WRAPPER, MAN_PAGE, WRAPPER_MAN_PAGE,
     "share/applications/%s.desktop" % APP_ID,
     "share/metainfo/%s.metainfo.xml" % APP_ID,
     "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
     "share/doc/%s/LICENSE" % PACKAGE,
     "share/doc/%s/README.md" % PACKAGE,
     "share/doc/%s/copyright" % PACKAGE,
     "share/doc/%s/changelog.gz" % PACKAGE]
    + ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES]
)
OPTIMISED_CONFIGS = ("Release", "RelWithDebInfo", "MinSizeRel")

# The tools and the package that brings each.
TOOLS = {
    "desktop-file-validate": "desktop-file-utils",
    "appstreamcli": "appstream",
    "dpkg-deb": "dpkg",
    "dpkg-shlibdeps": "dpkg-dev",
    "file": "file",  # cpack's Debian generator sorts the files with it
    "lintian": "lintian",
    "readelf": "binutils",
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


def files_under(root, folders=False):
    found = []
    for folder, subfolders, names in os.walk(root):
        for name in names + (subfolders if folders else []):
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def install(args, prefix, destdir=None):
    command = [args.cmake, "--install", args.build, "--prefix", prefix]
    if args.config:
        command += ["--config", args.config]
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    run(command, env=env)


def png_size(path):
    with open(path, "rb") as image:
        head = image.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check_tree(args, checks):
    require_tools("desktop-file-validate", "appstreamcli")
    with tempfile.TemporaryDirectory() as destdir:
        install(args, "/usr", destdir)
        prefix = os.path.join(destdir, "usr")
        checks.expect(files_under(destdir) == ["usr/" + f for f in EXPECTED_FILES],
                      "installed files %s, expected under usr/: %s"
                      % (files_under(destdir), EXPECTED_FILES))
        for program in (PROGRAM, WRAPPER):
            checks.expect(os.access(os.path.join(prefix, program), os.X_OK),
                          "%s is not executable" % program)
        checks.expect(os.readlink(os.path.join(prefix, WRAPPER_MAN_PAGE))
                      == os.path.basename(MAN_PAGE),
                      "%s does not link to the launcher's page" % WRAPPER_MAN_PAGE)
        check_changelog(os.path.join(prefix, "share/doc/%s/changelog.gz" % PACKAGE), args, checks)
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
        check_desktop_entry(desktop_path, destdir, checks)
        check_metainfo(metainfo_path, args, checks)


def check_desktop_entry(path, destdir, checks):
    entry = configparser.RawConfigParser(interpolation=None, strict=True)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    section = entry["Desktop Entry"]
    # Installed under the prefix /usr, the path needs no quoting.
    checks.expect(section.get("Exec") == "/usr/" + WRAPPER,
                  "Exec=%s does not start the installed wrapper" % section.get("Exec"))
    icon = section.get("Icon", "")
    checks.expect(os.path.exists(os.path.join(destdir, "usr/share/icons/hicolor/scalable/apps",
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


def check_changelog(path, args, checks):
    """The change log that Debian wants of a native package: its newest entry is this version."""
    with gzip.open(path, "rt", encoding="utf-8") as changelog:
        first = changelog.readline()
    match = re.match(r"%s \(([^)]+)\) " % PACKAGE, first)
    checks.expect(match and match.group(1) == args.version,
                  "the change log's newest entry is %r, the CMake project is %s"
                  % (first.strip(), args.version))


def check_hardening(program, checks):
    """What the toolchain's hardening leaves in an executable, as readelf shows it."""
    header = run(["readelf", "--file-header", "--program-headers", "--dynamic", "--wide",
                  program])
    symbols = run(["readelf", "--dyn-syms", "--wide", program])
    checks.expect(re.search(r"Type:\s+DYN", header), "the program is not position-independent")
    checks.expect("GNU_RELRO" in header, "the program has no RELRO segment")
    checks.expect(re.search(r"\(FLAGS\)\s.*BIND_NOW", header) or
                  re.search(r"\(FLAGS_1\)\s.*\bNOW\b", header), "the program lacks BIND_NOW")
    checks.expect("__stack_chk_fail" in symbols, "the program has no stack protector")


def check_lintian(deb, checks):
    """Lintian's errors and warnings (informational tags are not counted)."""
    result = subprocess.run(["lintian", "--no-tag-display-limit", deb],
                            capture_output=True, text=True)
    found = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
    checks.expect(result.returncode in (0, 1) and not found,
                  "lintian (exit code %d):\n%s" % (result.returncode,
                                                   (result.stdout + result.stderr).strip()))
    if not found:
        print("lintian: 0 errors, 0 warnings")


def check_deb(args, checks):
    require_tools("dpkg-deb", "dpkg-shlibdeps", "file", "desktop-file-validate", "appstreamcli",
                  "lintian", "readelf")
    with tempfile.TemporaryDirectory() as folder:
        record = os.path.join(args.build, "install_record.txt")
        record_before = read_if_there(record)
        command = [args.cpack, "-G", "DEB;TGZ", "-B", folder,
                   "--config", os.path.join(args.build, "CPackConfig.cmake")]
        if args.config:
            command += ["-C", args.config]
        run(command)
        debs = [f for f in os.listdir(folder) if f.endswith(".deb")]
        if not checks.expect(len(debs) == 1, "cpack made %s, not one .deb" % debs):
            return
        deb = os.path.join(folder, debs[0])
        checks.expect(read_if_there(record) == record_before,
                      "packaging changed the build's install record")
        check_archive_desktop_entry(folder, checks)

        fields = {}
        for name in ("Package", "Version", "Section", "Architecture", "Maintainer", "Depends",
                     "Suggests", "Description"):
            fields[name] = run(["dpkg-deb", "-f", deb, name]).strip()
        checks.expect(fields["Package"] == PACKAGE, "Package: %s" % fields["Package"])
        checks.expect(fields["Version"] == args.version, "Version: %s" % fields["Version"])
        checks.expect(fields["Section"] == "games", "Section: %s" % fields["Section"])
        checks.expect(debs[0] == "%s_%s_%s.deb" % (PACKAGE, args.version, fields["Architecture"]),
                      "the package file is named %s" % debs[0])
        checks.expect(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields["Maintainer"]),
                      "Maintainer: %s" % fields["Maintainer"])
        checks.expect(fields["Description"], "no Description")
        checks.expect(fields["Suggests"] == "wine", "Suggests: %s" % fields["Suggests"])
        depends = {re.split(r"[\s(]", alternative.strip())[0]
                   for dependency in fields["Depends"].split(",")
                   for alternative in dependency.split("|")}
        for library in ("libqt6widgets6", "libqt6gui6", "libqt6core6"):
            checks.expect(library in depends,
                          "Depends: %s lacks %s" % (fields["Depends"], library))

        contents = {}
        for line in run(["dpkg-deb", "-c", deb]).splitlines():
            fields = line.split(None, 5)
            mode, path = fields[0], fields[5].split(" -> ")[0]
            if not mode.startswith("d"):
                contents[os.path.normpath(path)] = mode
        expected = ["usr/" + f for f in EXPECTED_FILES]
        checks.expect(sorted(contents) == expected,
                      "package files %s, expected %s" % (sorted(contents), expected))
        for program in (PROGRAM, WRAPPER):
            checks.expect(contents.get("usr/" + program, "").startswith("-rwxr-xr-x"),
                          "usr/%s is not an executable file in the package" % program)

        # What the package unpacks must pass the same validators as the install tree.
        unpacked = os.path.join(folder, "unpacked")
        run(["dpkg-deb", "-x", deb, unpacked])
        run(["desktop-file-validate",
             os.path.join(unpacked, "usr/share/applications/%s.desktop" % APP_ID)])
        run(["appstreamcli", "validate", "--no-net", "--pedantic",
             os.path.join(unpacked, "usr/share/metainfo/%s.metainfo.xml" % APP_ID)])
        if args.config in OPTIMISED_CONFIGS:
            check_hardening(os.path.join(unpacked, "usr", PROGRAM), checks)
        check_lintian(deb, checks)


def read_if_there(path):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as text:
        return text.read()


def check_archive_desktop_entry(folder, checks):
    """The binary tarball may be unpacked anywhere: its desktop entry names the wrapper alone."""
    archives = [f for f in os.listdir(folder) if f.endswith(".tar.gz")]
    if not checks.expect(len(archives) == 1, "cpack made %s, not one .tar.gz" % archives):
        return
    with tarfile.open(os.path.join(folder, archives[0])) as archive:
        member = [m for m in archive.getnames()
                  if m.endswith("share/applications/%s.desktop" % APP_ID)]
        if not checks.expect(len(member) == 1, "the tarball holds no desktop entry"):
            return
        entry = archive.extractfile(member[0]).read().decode("utf-8")
    checks.expect("\nExec=tallowick-launcher-desktop\n" in entry,
                  "the tarball's desktop entry: %s" % entry)


def check_uninstall(args, checks):
    """The README's uninstall after two installs leaves the prefix as it was before them."""
    record = os.path.join(args.build, "install_record.txt")
    kept = record + ".kept-by-test"
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        # What a prefix may hold before: shared folders with others' files, an empty folder.
        os.makedirs(os.path.join(prefix, "share/applications"))
        os.makedirs(os.path.join(prefix, "games"))
        open(os.path.join(prefix, "share/applications/other.desktop"), "w").close()
        before = files_under(work, folders=True)
        # The build's own record, of an install someone made from it, is kept aside.
        if os.path.exists(record):
            os.replace(record, kept)
        try:
            install(args, prefix)
            install(args, prefix)
            installed = files_under(prefix)
            checks.expect(all(f in installed for f in EXPECTED_FILES),
                          "the install lacks %s" % sorted(set(EXPECTED_FILES) - set(installed)))
            run([args.cmake, "-P", os.path.join(args.build, "cmake_uninstall.cmake")])
            checks.expect(not os.path.exists(record), "the uninstall kept its record")
        finally:
            if os.path.exists(record):
                os.remove(record)
            if os.path.exists(kept):
                os.replace(kept, record)
        after = files_under(work, folders=True)
        checks.expect(after == before, "after the uninstall: %s, before the install: %s"
                      % (after, before))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=("tree", "deb", "uninstall"))
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--homepage", required=True)
    parser.add_argument("--config", default="")
    args = parser.parse_args()
    checks = Checks()
    {"tree": check_tree, "deb": check_deb, "uninstall": check_uninstall}[args.what](args, checks)
    for failure in checks.failures:
        print("FAIL:", failure)
    if checks.failures:
        return 1
    print("%s: all checks passed" % args.what)
    return 0


if __name__ == "__main__":
    sys.exit(main())
