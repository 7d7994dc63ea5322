#!/usr/bin/env python3
"""The real launcher as a screen reader meets it: through the accessibility bus (AT-SPI over D-Bus,
read with pyatspi), on an X server with a window manager, with keys pressed through XTEST as a
keyboard presses them (xdotool key, sent to no window: the toolkit ignores some synthetic events
sent to a window).

Usage: tools/with-display dbus-run-session -- tests/gui/check_atspi.py <launcher program>
(tests/gui/check_atspi.sh does that). It starts the accessibility bus and the window manager
itself, then the launcher twice, in English and in French, each time in a fresh folder, reads the
whole accessible tree (roles, names, descriptions, states, relations) and checks what a screen
reader is told and where the keys take it. Exit code 0 when everything holds, 1 on a failure.
Every wait is for a condition, with a generous limit for a loaded machine.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

LIMIT = 120  # seconds for any one condition
GLib = None  # once the bus is there


class Failure(Exception):
    pass


def wait_for(condition, what, limit=LIMIT):
    end = time.monotonic() + limit
    while True:
        # The events that came meanwhile (a menu's entries are reached only through them).
        while GLib and GLib.MainContext.default().iteration(False):
            pass
        try:
            result = condition()
        except Exception:  # a node that went away while it was read: read again
            result = None
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("waited in vain for " + what)
        time.sleep(0.05)


def bus_has(name):
    reply = subprocess.run(
        ["dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
        capture_output=True, check=False).stdout
    return b"boolean true" in reply


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                          check=False).stdout.split()


# The accessibility bus and the window manager, for the whole run. pyatspi is imported once the
# bus is there, since it connects at import.
bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
window_manager = None
try:
    wait_for(lambda: bus_has("org.a11y.Bus"), "the accessibility bus")
    window_manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
    wait_for(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                    capture_output=True, text=True,
                                    check=False).stdout.count("window id"),
             "the window manager")
    import pyatspi  # noqa: E402  (needs the bus)
    from gi.repository import GLib  # noqa: E402
except BaseException:
    if window_manager:
        window_manager.terminate()
    bus.terminate()
    raise


# Reading the tree.

def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def relations(node):
    result = []
    for relation in node.getRelationSet():
        targets = [relation.getTarget(i) for i in range(relation.getNTargets())]
        result.append((relation.getRelationType().value_nick,
                       tuple(target.name for target in targets if target is not None)))
    return result


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def dump(root):
    lines = []
    for node, depth in walk(root):
        lines.append("%s%s | %r | %s | %s" % ("  " * depth, describe(node), node.description,
                                              sorted(states(node)), relations(node)))
    return "\n".join(lines)


def find(root, role, name):
    for node, _ in walk(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


# What a screen reader hears of the focus: the last object that told it took the focus. A menu
# that pops up is no child of the application in the tree, so its entries are known only so.
last_focus_event = []


def on_focus(event):
    if event.detail1 == 1:
        last_focus_event[:] = [event.source]


def focused(root):
    """The node that has the keyboard focus, as (role, name): the innermost showing one of the
    tree that says it has it (a button box says so as well as its focused button), or in a menu
    that popped up, the entry that told it took the focus and still has it."""
    found = None
    for node, _ in walk(root):
        node_states = states(node)
        if "focused" in node_states and "showing" in node_states:
            found = node.getRoleName(), node.name
    if last_focus_event:
        node = last_focus_event[0]
        try:
            if node.getRoleName() == "menu item" and "focused" in states(node) \
                    and node.parent.getRoleName() == "popup menu":
                found = node.getRoleName(), node.name
        except Exception:  # the menu is gone
            pass
    return found


def showing_windows(root):
    return [(child.getRoleName(), child.name) for child in root
            if child is not None and "showing" in states(child)]


class Launcher:
    """The launcher started in a fresh folder, with `settings` as its settings file."""

    def __init__(self, program, settings, files=()):
        last_focus_event.clear()
        self.folder = tempfile.mkdtemp()
        for name in files:
            open(os.path.join(self.folder, name), "w").close()
        with open(os.path.join(self.folder, "settings.ini"), "w", encoding="utf-8") as file:
            file.write("[Settings]\n" + "".join("%s=%s\n" % item for item in settings.items()))
        # The web browser that the about box's link opens: a stand-in that notes the address.
        self.opened = os.path.join(self.folder, "opened-urls")
        stand_in = os.path.join(self.folder, "bin", "xdg-open")
        os.mkdir(os.path.dirname(stand_in))
        with open(stand_in, "w", encoding="utf-8") as file:
            file.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened)
        os.chmod(stand_in, 0o755)
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", DEFAULT_BROWSER=stand_in,
                           BROWSER=stand_in,
                           PATH=os.path.dirname(stand_in) + os.pathsep + os.environ["PATH"])
        self.log = open(os.path.join(self.folder, "launcher.log"), "w")
        self.process = subprocess.Popen([program], cwd=self.folder, env=environment,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            if self.process.poll() is not None:
                raise SystemExit("FAIL: the launcher ended at start (exit code %d)"
                                 % self.process.returncode)
            for candidate in desktop:
                if candidate is not None and candidate.get_process_id() == self.process.pid \
                        and candidate.childCount > 0:
                    return candidate
            return None

        self.app = wait_for(application, "the launcher on the accessibility bus")
        # Keys go to the active window: the window manager activates the new one.
        wait_for(lambda: xdotool("getactivewindow")
                 and xdotool("getactivewindow")[0] in xdotool("search", "--pid",
                                                              str(self.process.pid)),
                 "the launcher's window to be active")
        self.expect_focus("text", self.first_field_name())

    def first_field_name(self):
        return wait_for(lambda: [node.name for node, _ in walk(self.app)
                                 if node.getRoleName() == "text"][0], "the level field")

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def expect_focus(self, role, name):
        wait_for(lambda: focused(self.app) == (role, name),
                 "the focus on %s %r (it is on %r)" % (role, name, focused(self.app)))

    def expect_window(self, role, name, shown=True):
        wait_for(lambda: ((role, name) in showing_windows(self.app)) == shown,
                 "%s %r to be %s (showing: %r)"
                 % (role, name, "shown" if shown else "gone", showing_windows(self.app)))

    def quit(self):
        self.key("ctrl+q")
        try:
            code = self.process.wait(timeout=LIMIT)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.log.close()
        if code != 0:
            raise Failure("the launcher ended with exit code %d" % code)
        shutil.rmtree(self.folder, ignore_errors=True)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
        with open(os.path.join(self.folder, "launcher.log"), encoding="utf-8",
                  errors="replace") as log:
            output = log.read()
        shutil.rmtree(self.folder, ignore_errors=True)
        return output


def check(condition, message):
    if not condition:
        raise Failure(message)


# What holds in both languages, over the whole tree.

def check_whole_tree(app):
    frame = [child for child in app if child is not None][0]
    nodes = [node for node, _ in walk(frame)]
    # Every control says what it is for: nothing operable is nameless or named by a sign.
    operable = {"push button", "check box", "spin button", "text", "menu item", "list",
                "list item", "link"}
    for node in nodes:
        if node.getRoleName() in operable:
            check(node.name.strip(" ?"), "%s has no name that says what it is for" % describe(node))
    # The level field and the size boxes are labelled by their labels; the check boxes control
    # what they enable.
    field = [node for node in nodes if node.getRoleName() == "text"][0]
    check(any(kind == "labelled-by" for kind, _ in relations(field)),
          "the level field is labelled by nothing")
    boxes = [node for node in nodes if node.getRoleName() == "check box"]
    check(sum(any(kind == "controller-for" for kind, _ in relations(box)) for box in boxes) >= 4,
          "the check boxes no longer control the boxes they enable")
    # The menu bar: its first entry and the help menu, named for what it holds.
    bar = [node for node in nodes if node.getRoleName() == "menu bar"][0]
    entries = [child for child in bar if child is not None]
    check(len(entries) == 2 and all(entry.getRoleName() == "menu item" for entry in entries),
          "the menu bar holds %r" % [describe(entry) for entry in entries])
    return nodes, entries


def check_launch_buttons(nodes, tooltips, starts, menu_note):
    for role_name, tooltip in tooltips.items():
        button = [node for node in nodes
                  if node.getRoleName() == "push button" and node.name == role_name][0]
        expected = "%s. %s %s" % (tooltip, starts, menu_note)
        check(button.description == expected,
              "%s is described as %r, not %r" % (describe(button), button.description, expected))


def english(program):
    launcher = Launcher(program, {"levelFile": "level.txt", "mods": '"mod-a;mod-b"'},
                        files=["level.txt"])
    try:
        app = launcher.app
        nodes, entries = check_whole_tree(app)
        check([entry.name for entry in entries] == ["Launcher", "Help"],
              "the menu bar's entries are %r" % [entry.name for entry in entries])
        help_menu = [child for child in entries[1] if child is not None]
        check(len(help_menu) == 1 and help_menu[0].getRoleName() == "popup menu"
              and [item.name for item in help_menu[0]] == ["About", "About Qt"],
              "the help entry holds %r" % [describe(node) for node in help_menu])
        names = {(node.getRoleName(), node.name) for node in nodes}
        for expected in [("text", "Level file :"), ("push button", "Choose a level file"),
                         ("push button", "Game"), ("push button", "Editor"),
                         ("check box", "cats :"), ("spin button", "Number of cats"),
                         ("spin button", "X size"), ("spin button", "Y size"),
                         ("push button", "Reset"), ("check box", "Use LES file"),
                         ("text", "Use LES file"), ("push button", "Choose a LES file"),
                         ("spin button", "Frames per second at most"),
                         ("push button", "Edit mods to use")]:
            check(expected in names, "no %s named %r" % expected)
        field = find(app, "text", "Level file :")
        check(field.description == "",
              "the level field is described as %r while Game can start" % field.description)
        program_path = os.path.join(launcher.folder, "Tallowick.exe")
        check_launch_buttons(nodes, {"Game": "Launch the game",
                                     "Editor": "Launch the level editor"},
                             "Starts %s." % program_path,
                             "Shift+F10 opens its menu: copy the command line, or save it as a "
                             "script.")

        # Enter, and the keypad's Enter, press the focused Game button: the failed start's box
        # comes, an alert with the focus on OK, which Enter and Escape close.
        launcher.key("Tab", "Tab")
        launcher.expect_focus("push button", "Game")
        for press, close in (("Return", "Return"), ("KP_Enter", "Escape")):
            launcher.key(press)
            launcher.expect_window("alert", "Game launching error")
            launcher.expect_focus("push button", "OK")
            launcher.key(close)
            launcher.expect_window("alert", "Game launching error", shown=False)
            launcher.expect_focus("push button", "Game")

        # Shift+F10 and the menu key open the button's menu with its first entry selected.
        for opener in ("shift+F10", "Menu"):
            launcher.key(opener)
            launcher.expect_focus("menu item", "Copy command line")
            launcher.key("Escape")
            launcher.expect_focus("push button", "Game")

        # F10 selects the menu bar's first menu, as Alt does; Escape gives the focus back.
        for opener in ("F10", "alt"):
            launcher.key(opener)
            launcher.expect_focus("menu item", "Launcher")
            check(not [window for window in showing_windows(app)
                       if window[0] == "popup menu"], "a menu opened on %s" % opener)
            launcher.key("Escape")
            launcher.expect_focus("push button", "Game")

        # The about box, from the help menu: its link is reached by Tab and read as a link.
        launcher.key("F10")
        launcher.expect_focus("menu item", "Launcher")
        launcher.key("Right")
        launcher.expect_focus("menu item", "Help")
        launcher.key("Down")
        launcher.expect_focus("menu item", "About")
        launcher.key("Return")
        launcher.expect_window("dialog", "About")
        launcher.expect_focus("push button", "OK")
        launcher.key("Tab")
        launcher.expect_focus("link", "the Tallowick developers")
        link = find(app, "link", "the Tallowick developers")
        check(link.parent.getRoleName() == "label"
              and link.parent.name.startswith("Tallowick - Official Launcher"),
              "the link lies in %s" % describe(link.parent))
        check(link.queryAction().getName(0) == "Press",
              "the link's action is %r" % link.queryAction().getName(0))
        # Enter opens it in the web browser, and the box stays.
        launcher.key("Return")
        wait_for(lambda: os.path.exists(launcher.opened)
                 and open(launcher.opened, encoding="utf-8").read() == "https://tallowick.org/\n",
                 "Enter on the link to open its address")
        launcher.expect_window("dialog", "About")
        launcher.expect_focus("link", "the Tallowick developers")
        launcher.key("Escape")
        launcher.expect_window("dialog", "About", shown=False)
        launcher.expect_focus("push button", "Game")

        # The mods dialog: Enter on a list button does its job and leaves the dialog open;
        # Escape cancels it.
        edit_mods = find(app, "push button", "Edit mods to use")
        edit_mods.queryComponent().grabFocus()
        launcher.expect_focus("push button", "Edit mods to use")
        launcher.key("Return")
        launcher.expect_window("dialog", "Edit mods")
        # The list takes the focus with its first mod current.
        launcher.expect_focus("list item", "mod-a")
        mods_list = find(app, "list", "Mods to use, highest priority first")
        launcher.key("Tab", "Tab", "Tab", "Tab")
        launcher.expect_focus("push button", "Remove this mod")
        launcher.key("Return")
        wait_for(lambda: [item.name for item in mods_list if item is not None] == ["mod-b"],
                 "Enter on Remove this mod to remove the first mod (the list holds %r)"
                 % [item.name for item in mods_list if item is not None])
        launcher.expect_window("dialog", "Edit mods")
        launcher.key("Escape")
        launcher.expect_window("dialog", "Edit mods", shown=False)
        launcher.expect_focus("push button", "Edit mods to use")
        launcher.quit()
    except BaseException:
        print(dump(launcher.app) if hasattr(launcher, "app") else "")
        print(launcher.stop())
        raise


def french(program):
    launcher = Launcher(program, {"language": "fr"})
    try:
        app = launcher.app
        nodes, entries = check_whole_tree(app)
        check([entry.name for entry in entries] == ["Lanceur", "Aide"],
              "the menu bar's entries are %r" % [entry.name for entry in entries])
        # A first start: no game folder, so Game and Editor cannot start, and the level field,
        # which Tab reaches, says why and what mends it.
        missing = ("Aucun dossier du jeu n'est choisi : choisissez-le avec "
                   "Lanceur \u203a Jeu \u203a Emplacement.")
        field = [node for node in nodes if node.getRoleName() == "text"][0]
        check(field.description == missing,
              "the level field is described as %r, not %r" % (field.description, missing))
        check_launch_buttons(nodes, {"Jeu": "Lancer le jeu",
                                     "Éditeur": "Lancer l'éditeur de niveau"},
                             missing,
                             "Maj+F10 ouvre son menu : copier la ligne de commande, ou "
                             "l'enregistrer comme script.")
        for name in ("Jeu", "Éditeur"):
            check("enabled" not in states(find(app, "push button", name)),
                  "%s is enabled at a first start" % name)
        # Tab passes the disabled buttons, as before.
        launcher.key("Tab")
        launcher.expect_focus("push button", "Choisissez un fichier de niveau")
        launcher.key("Tab")
        wait_for(lambda: focused(app) and focused(app)[0] == "check box",
                 "Tab to pass the disabled buttons (the focus is on %r)" % (focused(app),))
        launcher.quit()
    except BaseException:
        print(dump(launcher.app) if hasattr(launcher, "app") else "")
        print(launcher.stop())
        raise


def main():
    program = os.path.abspath(sys.argv[1])
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    try:
        english(program)
        french(program)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        window_manager.terminate()
        window_manager.wait()
        bus.terminate()
        bus.wait()
    print("PASS: the launcher through the accessibility bus, in English and in French")
    return 0


if __name__ == "__main__":
    sys.exit(main())
