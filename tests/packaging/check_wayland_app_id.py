#!/usr/bin/env python3
"""Check the launcher's application id under Wayland: the name of its desktop entry.

    check_wayland_app_id.py LAUNCHER DESKTOP_ENTRY_ID

Starts a headless Wayland compositor (weston) of its own, runs the launcher on it with the
Wayland protocol traced, and reads the application id that the window sets. Docks and task bars
match a window to its desktop entry, and so to its icon, by that id.
Exit code 0 when the id is the desktop entry's, 1 otherwise, 77 (skipped) without weston or
the toolkit's Wayland platform plugin.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail("no %s within %d s" % (what, seconds))
        time.sleep(0.02)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    launcher, desktop_id = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not shutil.which("weston"):
        print("SKIP: weston is not installed")
        return SKIP

    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-test",
                   LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)
        compositor = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-test", "--idle-time=0",
             "--no-config"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        launcher_process = None
        try:
            wait_for(lambda: os.path.exists(os.path.join(runtime, "wayland-test")) or
                     compositor.poll() is not None, 20, "Wayland socket")
            if compositor.poll() is not None:
                fail("weston ended with exit code %d" % compositor.returncode)
            log_path = os.path.join(runtime, "launcher.log")
            with open(log_path, "w") as log:
                launcher_process = subprocess.Popen(
                    [launcher], cwd=runtime, stdout=log, stderr=subprocess.STDOUT,
                    env=dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client"))

            def output():
                with open(log_path, encoding="utf-8", errors="replace") as log:
                    return log.read()

            wait_for(lambda: "set_app_id(" in output() or launcher_process.poll() is not None,
                     20, "application id")
            text = output()
            if 'Could not find the Qt platform plugin "wayland"' in text:
                print("SKIP: the toolkit's Wayland platform plugin is not installed")
                return SKIP
            ids = re.findall(r'set_app_id\("([^"]*)"\)', text)
            if not ids:
                fail("the launcher set no application id:\n%s" % text[-3000:])
            if ids[0] != desktop_id:
                fail("application id %r, the desktop entry is %s.desktop" % (ids[0], desktop_id))
            print("PASS: the application id is %s" % ids[0])
            return 0
        finally:
            # The launcher's settings do not matter here: it runs in a folder of its own.
            for process in (launcher_process, compositor):
                if process is not None and process.poll() is None:
                    process.kill()
                    process.wait()


if __name__ == "__main__":
    sys.exit(main())
