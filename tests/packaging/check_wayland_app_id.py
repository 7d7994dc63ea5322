#!/usr/bin/env python3
"""Check the launcher's application id under Wayland: the name of its desktop entry.

    tools/with-display --wayland check_wayland_app_id.py LAUNCHER DESKTOP_ENTRY_ID

Runs the launcher on the headless Wayland compositor that the helper starts, with the Wayland
protocol traced, and reads the application id that the window sets. Docks and task bars match a
window to its desktop entry, and so to its icon, by that id.
Exit code 0 when the id is the desktop entry's, 1 otherwise, 77 (skipped) without the toolkit's
Wayland platform plugin. The wait is for the id or the launcher's end; the caller's time limit
ends a run that hangs.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

SKIP = 77
APP_ID_REQUEST = r'set_app_id\("([^"]*)"\)'


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(condition):
    while not condition():
        time.sleep(0.02)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    launcher, desktop_id = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not os.environ.get("WAYLAND_DISPLAY") or not os.environ.get("XDG_RUNTIME_DIR"):
        fail("no WAYLAND_DISPLAY; run this under tools/with-display --wayland")

    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)
        log_path = os.path.join(folder, "launcher.log")
        with open(log_path, "w") as log:
            launcher_process = subprocess.Popen(
                [launcher], cwd=folder, stdout=log, stderr=subprocess.STDOUT,
                env=dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client"))
        try:
            def output():
                with open(log_path, encoding="utf-8", errors="replace") as log:
                    return log.read()

            # The whole request, not a line still being written.
            wait_for(lambda: re.search(APP_ID_REQUEST, output()) or
                     launcher_process.poll() is not None)
            text = output()
            if 'Could not find the Qt platform plugin "wayland"' in text:
                print("SKIP: the toolkit's Wayland platform plugin is not installed")
                return SKIP
            ids = re.findall(APP_ID_REQUEST, text)
            if not ids:
                fail("the launcher set no application id:\n%s" % text[-3000:])
            if ids[0] != desktop_id:
                fail("application id %r, the desktop entry is %s.desktop" % (ids[0], desktop_id))
            print("PASS: the application id is %s" % ids[0])
            return 0
        finally:
            # The launcher's settings do not matter here: it runs in a folder of its own.
            if launcher_process.poll() is None:
                launcher_process.kill()
                launcher_process.wait()


if __name__ == "__main__":
    sys.exit(main())
