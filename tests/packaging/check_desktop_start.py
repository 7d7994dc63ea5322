#!/usr/bin/env python3
"""Start the installed launcher as the desktop menu does and check where its settings go.

    tools/with-display check_desktop_start.py --cmake CMAKE --build DIR [--config C]

Installs the build into a temporary DESTDIR under a prefix whose name needs quoting on an Exec
line, reads the desktop entry's Exec line, and runs it as a normal user (nobody when run as root)
from the working folder "/", with HOME and XDG_CONFIG_HOME in a temporary folder, under the X
server of its own that the helper starts (it lets every local user in). Ctrl+Q closes the window. The first close must write
"settings.ini" into the user's folder for the launcher, with no warning, and the launcher must
end with exit code 0. One run per way of naming that folder, and one where the folder cannot be
made: the launcher starts all the same and warns at close that it could not save.
Exit code 0 when every run passes, 1 on a failure, 77 (skipped) when there is no xdotool or
normal user to run it with. Every wait is for something to happen; the caller's time limit ends
a run that hangs.
"""

import argparse
import configparser
import os
import pwd
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

APP_ID = "org.tallowick.Launcher"
TITLE = "Tallowick - Official Launcher"
WARNING_TITLE = "Settings not saved"
# Spaces, quotes, "$" and "%" all need escaping on an Exec line.
PREFIX = "/opt/Tallowick's \"$HOME\" %u games"
SKIP = 77

# Run name, XDG_CONFIG_HOME (None: unset; relative to the run's folder when it is absolute),
# where the settings must land, relative to the run's folder (None: nowhere, with the warning).
# The run's folder "locked" is not writable.
RUNS = [
    ("XDG_CONFIG_HOME set: its tallowick-launcher folder", "/config",
     "config/tallowick-launcher"),
    ("XDG_CONFIG_HOME unset: ~/.config/tallowick-launcher", None,
     "home/.config/tallowick-launcher"),
    ("XDG_CONFIG_HOME relative, so ignored: ~/.config/tallowick-launcher", "config",
     "home/.config/tallowick-launcher"),
    ("settings folder cannot be made: starts all the same and warns at close",
     "/locked/config", None),
]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def exec_arguments(line):
    """The argument vector of a desktop entry's Exec value (already unescaped as a string):
    quoted arguments with their backslash escapes, "%%" for "%"; no other field code is
    expected here."""
    arguments, current, quoted, started, i = [], "", False, False, 0
    while i < len(line):
        c = line[i]
        if quoted and c == "\\" and i + 1 < len(line) and line[i + 1] in "\"`$\\":
            current += line[i + 1]
            i += 1
        elif c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started:
                arguments.append(current)
            current, started = "", False
        elif c == "%":
            if line[i + 1:i + 2] != "%":
                fail("unexpected field code in Exec=%s" % line)
            current += "%"
            started = True
            i += 1
        else:
            current += c
            started = True
        i += 1
    if quoted:
        fail("unbalanced quotes in Exec=%s" % line)
    if started:
        arguments.append(current)
    return arguments


def desktop_string(value):
    """A desktop entry string value with its escapes (\\s, \\n, \\t, \\r, \\\\) undone."""
    return re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(
        m.group(1), m.group(1)), value)


def install(args, destdir):
    command = [args.cmake, "--install", args.build, "--prefix", PREFIX]
    if args.config:
        command += ["--config", args.config]
    result = subprocess.run(command, env=dict(os.environ, DESTDIR=destdir),
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("install failed:\n%s%s" % (result.stdout, result.stderr))
    entry = configparser.RawConfigParser(interpolation=None, strict=True)
    entry.optionxform = str
    entry.read(os.path.join(destdir + PREFIX, "share/applications/%s.desktop" % APP_ID),
               encoding="utf-8")
    argv = exec_arguments(desktop_string(entry["Desktop Entry"]["Exec"]))
    if not argv or not argv[0].startswith(PREFIX + "/"):
        fail("Exec=%s does not start a program under the prefix" % argv)
    # The installed tree lives under DESTDIR.
    return [destdir + argv[0]] + argv[1:]


def window_ids(name):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                            capture_output=True, text=True)
    return result.stdout.split()


def wait_for_window(name, launcher):
    while True:
        windows = window_ids(name)
        if windows:
            return windows[0]
        if launcher.poll() is not None:
            fail("the launcher ended (exit code %d) before showing \"%s\""
                 % (launcher.returncode, name))
        time.sleep(0.02)


def press(window, key):
    # Keys need the focus, and without a window manager only windowfocus gives it. The key goes
    # in a command of its own: the window may be gone before the key is released.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", key], check=True)


def settings_keys(path):
    settings = configparser.RawConfigParser(interpolation=None, strict=False)
    settings.optionxform = str
    settings.read(path, encoding="utf-8")
    return len(settings["Settings"]) if settings.has_section("Settings") else 0


def start_and_close(argv, folder, config, user, warning):
    """Runs the Exec line once as the user, closes the window with Ctrl+Q (and the warning of
    the failed save with Return, if one is expected); returns the exit code."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(folder, "locked"), mode=0o555)
    env = {"PATH": "/usr/bin:/bin", "DISPLAY": os.environ["DISPLAY"], "HOME": home,
           "XDG_RUNTIME_DIR": runtime, "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "xcb",
           # No session bus: nothing to autolaunch.
           "DBUS_SESSION_BUS_ADDRESS": "disabled:"}
    # A sanitizer build's options go along, but its reports to the output (the user may not
    # write where the others go), where they fail the run through the exit code.
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = ":".join(option for option in os.environ[name].split(":")
                                 if not option.startswith("log_path="))
    if config is not None:
        env["XDG_CONFIG_HOME"] = folder + config if config.startswith("/") else config
    command = ["env", "-i"] + ["%s=%s" % item for item in env.items()] + argv
    if user is not None:
        for path in (folder, home, runtime):
            os.chown(path, user.pw_uid, user.pw_gid)
        command = ["runuser", "-u", user.pw_name, "--"] + command
    log = open(os.path.join(folder, "launcher.log"), "w")
    launcher = subprocess.Popen(command, cwd="/", stdout=log, stderr=subprocess.STDOUT)
    try:
        press(wait_for_window(TITLE, launcher), "ctrl+q")
        if warning:
            press(wait_for_window(WARNING_TITLE, launcher), "Return")
        # Either the launcher ends, or it shows the warning that no run without one may show.
        while launcher.poll() is None:
            if not warning and window_ids(WARNING_TITLE):
                fail("the launcher shows the warning \"%s\"" % WARNING_TITLE)
            time.sleep(0.02)
        return launcher.returncode
    finally:
        if launcher.poll() is None:
            launcher.kill()
            launcher.wait()
        log.close()
        if sys.exc_info()[0] is not None:
            with open(log.name, encoding="utf-8", errors="replace") as output:
                print(output.read().rstrip())


def check_run(argv, work, index, run, user):
    name, config, expected = run
    folder = os.path.join(work, "run%d" % index)
    os.makedirs(folder)
    status = start_and_close(argv, folder, config, user, expected is None)
    with open(os.path.join(folder, "launcher.log"), encoding="utf-8", errors="replace") as log:
        output = log.read()
    if status != 0:
        fail("%s: exit code %d\n%s" % (name, status, output))
    found = [os.path.relpath(os.path.join(d, f), folder)
             for d, _, files in os.walk(folder) for f in files if f == "settings.ini"]
    if expected is None:
        if found:
            fail("%s: settings.ini written at %s" % (name, found))
        if "cannot use" not in output:
            fail("%s: the wrapper did not say why the settings stay elsewhere:\n%s"
                 % (name, output))
        print("PASS: %s" % name)
        return
    settings = os.path.join(folder, expected, "settings.ini")
    if found != [os.path.relpath(settings, folder)]:
        fail("%s: settings.ini is at %s, not only at %s\n%s"
             % (name, found or "no place", os.path.relpath(settings, folder), output))
    keys = settings_keys(settings)
    if keys != 21:
        fail("%s: settings.ini holds %d keys in [Settings], not 21" % (name, keys))
    if user is not None and os.stat(settings).st_uid != user.pw_uid:
        fail("%s: settings.ini is not owned by %s" % (name, user.pw_name))
    mode = stat.S_IMODE(os.stat(os.path.dirname(settings)).st_mode)
    if mode != 0o700:
        fail("%s: the settings folder has mode %o, not 700" % (name, mode))
    print("PASS: %s" % name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--config", default="")
    args = parser.parse_args()

    if not shutil.which("xdotool"):
        print("SKIP: xdotool is not installed")
        return SKIP
    if not os.environ.get("DISPLAY"):
        fail("no DISPLAY; run this under tools/with-display")
    user = None
    if os.geteuid() == 0:
        # Root ignores file modes, so the run would not show what users meet.
        try:
            user = pwd.getpwnam("nobody")
        except KeyError:
            print("SKIP: running as root and there is no user nobody to run the launcher as")
            return SKIP
        if not shutil.which("runuser"):
            print("SKIP: running as root without runuser")
            return SKIP

    work = tempfile.mkdtemp(prefix="desktop-start-")
    try:
        os.chmod(work, 0o755)
        argv = install(args, os.path.join(work, "stage"))
        for index, run in enumerate(RUNS):
            check_run(argv, work, index, run, user)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
