#!/usr/bin/python3
"""The window as a screen reader meets it over AT-SPI, with real X key events.

Run under an X server and a D-Bus session of the test's own (see CMakeLists.txt), with the window
program (the simulated reader under a lock in a folder of the test's own) as the only argument. It
prints the role and name table and the Tab walk of each page, and fails on the first check that does
not hold.
"""

import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

# What a user meets: the window's controls, not the parts Qt builds them of.
CONTROL_ROLES = {"frame", "panel", "check box", "radio button", "combo box", "text", "push button",
                 "page tab", "label", "status bar"}
OPTIONS = [
    "Change", "Change Carriage Return Code Default Setting", "Standard Configuration",
    "Specific Configuration", "Set Key", "Any Key", "Send Control Disable", "Change",
    "Exp Date Separator Disable", "YYMM", "MMYY",
]
FRAMES = [
    "Set Magnetic String", "Change Carriage Return Code", "Track Output Order", "Set Interface",
    "Set Keyboard Configuration", "Set Prefix / Suffix", "Set Preamble / Postamble", "Send Control",
    "Field Output Order", "Block Output Order", "Exp Date Separator", "Exp Date Format",
]
BUTTONS = ["Load from File", "Save to File", "Default Setting", "Read from EEPROM",
           "Write to EEPROM", "Close Application"]
TAB_BAR = "Set Interface & Magnetic String & Keyboard Configuration"

# Tab from the tab bar round to it again, with the factory settings: every enabled control of the
# page in its order (an option group once, at its selected option), then the command buttons.
TAB_WALKS = [
    ["Caution", "Set Enable Tracks", "Set Require Tracks", "Carriage Return",
     "Change Carriage Return Code Default Setting", "First", "Second", "Third", "Transmit SS/ES",
     "Caps Lock", "Output CR If Read Nothing", "Raw Data Output", "ALT Mode",
     "Set Keyboard Country", "Set Transmit Speed", "Standard Configuration", "Buzzer"] + BUTTONS,
    ["TK1 Prefix Enable", "TK1 Suffix Enable", "TK2 Prefix Enable", "TK2 Suffix Enable",
     "TK3 Prefix Enable", "TK3 Suffix Enable", "Preamble Eanble", "Postamble Enable",
     "Send Control Disable", "Enable", "TK1 Block A Enable", "TK1 Block B Enable",
     "TK1 Block C Enable", "TK2 Block A Enable", "TK2 Block B Enable", "TK2 Block C Enable",
     "TK3 Block A Enable", "TK3 Block B Enable", "TK3 Block C Enable", "Exp Date Separator Disable",
     "YYMM"] + BUTTONS,
    ["Manual Setting Text", "Clear"] + BUTTONS,
]

WINDOW_LEVEL = -1


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def pump(seconds=0.0):
    """Runs the queued AT-SPI events, for `seconds` at least."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(predicate, what, timeout=20.0):
    end = time.monotonic() + timeout
    while True:
        pump()
        if predicate():
            return
        if time.monotonic() > end:
            fail("timed out waiting for " + (what() if callable(what) else what))
        time.sleep(0.02)


def has(obj, state):
    obj.clearCache()
    return obj.getState().contains(state)


def labelled_by(obj):
    return [relation.getTarget(i).name
            for relation in obj.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def act(obj, action):
    actions = obj.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check(action in names, f"{obj.name!r} offers {action}: {names}")
    actions.doAction(names.index(action))


class Control:
    def __init__(self, obj, page):
        self.obj = obj
        self.page = page
        self.role = obj.getRoleName()
        self.name = obj.name

    def __repr__(self):
        return f"{self.role} {self.name!r}"


class Window:
    def __init__(self, program):
        self.folder = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen([program, self.folder.name])
        self.focused = []
        pyatspi.Registry.registerEventListener(self._focus, "object:state-changed:focused")
        self.app = None
        wait_for(self._found, "the window on the accessibility bus")
        self.frame = self.app[0]
        # No window manager activates it here: a second start brings the window to the front.
        second = subprocess.run([program, self.folder.name])
        check(second.returncode == 0, "a second start ends with 0")
        wait_for(lambda: has(self.frame, pyatspi.STATE_ACTIVE), "the window active")
        wait_for(self._pages_built, "the pages not shown at start")
        self.controls = []
        self._gather(self.frame, WINDOW_LEVEL)

    def _found(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                self.app = app
                return True
        return False

    def _pages_built(self):
        stack = self.find_role(self.frame, "layered pane")
        return stack is not None and all(page.childCount for page in stack)

    def find_role(self, obj, role):
        for child in obj:
            if child.getRoleName() == role:
                return child
            found = self.find_role(child, role)
            if found is not None:
                return found
        return None

    def _gather(self, obj, page):
        for child in obj:
            role = child.getRoleName()
            if role in CONTROL_ROLES:
                self.controls.append(Control(child, page))
            if role == "layered pane":
                for number, page_filler in enumerate(child):
                    self._gather(page_filler, number)
            elif role not in ("combo box", "text", "page tab list", "status bar"):
                self._gather(child, page)
            elif role == "page tab list":
                for tab in child:
                    if tab.getRoleName() == "page tab":
                        self.controls.append(Control(tab, WINDOW_LEVEL))
                self.controls.append(Control(child, WINDOW_LEVEL))

    def _focus(self, event):
        # The role and name the event brought: no call back to a window that may be busy.
        if event.detail1:
            self.focused.append((event.source.getRole(), event.source.name))

    def get(self, role, name):
        found = [c for c in self.controls if c.role == role and c.name == name]
        check(len(found) == 1, f"one {role} {name!r}: {found}")
        return found[0].obj

    def status(self):
        bar = self.find_role(self.frame, "status bar")
        bar.clearCache()
        return [panel.name for panel in bar]

    def press(self, button):
        obj = self.get("push button", button)
        wait_for(lambda: has(obj, pyatspi.STATE_ENABLED), f"{button!r} enabled")
        act(obj, "Press")

    def transfer(self, button, outcome):
        """Presses `button` until the transfer starts, which disables it: a click in the last
        moments of the previous transfer, its buttons already back, is ignored."""
        obj = self.get("push button", button)
        for _ in range(10):
            self.press(button)
            end = time.monotonic() + 2
            while has(obj, pyatspi.STATE_ENABLED) and time.monotonic() < end:
                pump(0.05)
            if not has(obj, pyatspi.STATE_ENABLED):
                break
        wait_for(lambda: self.status()[7] == outcome and has(obj, pyatspi.STATE_ENABLED),
                 lambda: f"{button!r} to end with {outcome!r}, not {self.status()}")

    def show_page(self, page):
        tabs = [c.obj for c in self.controls if c.role == "page tab"]
        act(tabs[page], "Press")
        stack = self.find_role(self.frame, "layered pane")
        wait_for(lambda: has(stack[page], pyatspi.STATE_SHOWING), f"page {page} shown")

    def focus(self, obj):
        check(obj.queryComponent().grabFocus(), f"{obj.name!r} takes the focus on request")
        wait_for(lambda: has(obj, pyatspi.STATE_FOCUSED), f"{obj.name!r} focused")


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


CONTROL_L = 37  # keycode of the left Ctrl key on X servers with the evdev key codes
TAB, PAGE_DOWN, UP, DOWN = 0xFF09, 0xFF56, 0xFF52, 0xFF54


def ctrl_tab():
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_PRESS)
    key(TAB)
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_RELEASE)


def tab_walk(window, page):
    """The controls Tab stops at from the tab bar round to it again, leaving a key box with
    Page Down and Manual Setting's text with Ctrl+Tab."""
    window.show_page(page)
    window.focus(window.get("page tab list", TAB_BAR))
    walk = []
    for _ in range(120):
        before = len(window.focused)
        role, name = window.focused[-1] if window.focused else (None, "")
        if role == pyatspi.ROLE_TEXT and name == "Manual Setting Text":
            ctrl_tab()
        elif role == pyatspi.ROLE_TEXT and name != "Caution":
            key(PAGE_DOWN)
        else:
            key(TAB)
        wait_for(lambda: len(window.focused) > before, f"a focus change after {name!r}")
        role, name = window.focused[-1]
        if role == pyatspi.ROLE_PAGE_TAB_LIST:
            return walk
        walk.append(name)
    fail(f"Tab on page {page} never came back to the tab bar: {walk}")
    return walk


def main():
    # A window built with the sanitizers, on a busy machine, answers slowly.
    Atspi.set_timeout(20000, 30000)
    window = Window(sys.argv[1])

    print("Role and name table (page, role, name, labelled by):")
    for c in window.controls:
        print(f"  {c.page:2} | {c.role:12} | {c.name!r} | {labelled_by(c.obj)}")

    role = window.frame.getRoleName()
    check(role == "frame", f"the window is a frame: {role}")
    check(window.frame.name.startswith("Talverk Configuration Setup AP"), window.frame.name)
    radios = [c.name for c in window.controls if c.role == "radio button"]
    check(sorted(radios) == sorted(OPTIONS), f"the options are radio buttons: {radios}")
    panels = [c.name for c in window.controls if c.role == "panel"]
    check(sorted(panels) == sorted(FRAMES), f"each frame says its own caption: {panels}")
    for c in window.controls:
        if c.role == "combo box":
            items = [item.name for item in c.obj[0]]
            namers = labelled_by(c.obj)
            check(c.name and c.name not in items, f"{c!r} is named by its caption, not its value")
            check(any(c.name in (namer, namer.rsplit(" ", 1)[0]) for namer in namers),
                  f"{c!r} is labelled by its caption: {namers}")

    # Every control that takes the focus has a name of its own where it is met.
    for page in range(3):
        met = [c for c in window.controls
               if c.page in (page, WINDOW_LEVEL) and has(c.obj, pyatspi.STATE_FOCUSABLE)]
        check(all(c.name for c in met), f"page {page}: a focusable control without a name: {met}")
        # The tab bar says the tab shown, which says its caption.
        names = [c.name for c in met if c.role not in ("page tab", "page tab list")]
        check(len(set(names)) == len(names), f"page {page}: names said twice: {sorted(names)}")

    # Before any transfer, and again after them below.
    first_walk = tab_walk(window, 0)
    check(first_walk == TAB_WALKS[0], f"page 0 before a transfer: {first_walk}")

    # Toggle and Press as a screen reader's user gives them: the settings written are those shown.
    buzzer = window.get("check box", "Buzzer")
    specific = window.get("radio button", "Specific Configuration")
    field_output = window.get("check box", "Enable")
    first_field = window.get("combo box", "1st")
    buzzing = has(buzzer, pyatspi.STATE_CHECKED)
    check(not has(specific, pyatspi.STATE_CHECKED) and not has(first_field, pyatspi.STATE_ENABLED),
          "the factory settings")
    act(buzzer, "Toggle")
    act(specific, "Toggle")
    act(field_output, "Toggle")
    wait_for(lambda: has(first_field, pyatspi.STATE_ENABLED), "Enable's handler to enable '1st'")
    standard = window.get("radio button", "Standard Configuration")
    check(not has(standard, pyatspi.STATE_CHECKED), "one option of a group checked")
    window.transfer("Write to EEPROM", "Write EEPROM OK")
    # Shown as before, by the same actions (a Write unticks Enable with no field chosen); reading
    # gives back what was written.
    act(buzzer, "Toggle")
    act(standard, "Toggle")
    check(not has(field_output, pyatspi.STATE_CHECKED), "Enable unticked by the Write")
    check(has(buzzer, pyatspi.STATE_CHECKED) == buzzing
          and not has(specific, pyatspi.STATE_CHECKED), "the factory settings shown again")
    window.transfer("Read from EEPROM", "Read EEPROM OK")
    check(has(buzzer, pyatspi.STATE_CHECKED) != buzzing, "Buzzer as written")
    check(has(specific, pyatspi.STATE_CHECKED) and not has(standard, pyatspi.STATE_CHECKED),
          "Specific Configuration as written")
    # Back to the factory settings for the walks below, after a transfer, which took the buttons
    # out of the Tab order the model keeps.
    act(buzzer, "Toggle")
    act(standard, "Toggle")

    # Each control that can take the focus takes it when asked to.
    for page in range(3):
        window.show_page(page)
        for c in window.controls:
            if (c.page in (page, WINDOW_LEVEL) and c.role != "page tab"
                    and has(c.obj, pyatspi.STATE_FOCUSABLE) and has(c.obj, pyatspi.STATE_ENABLED)):
                window.focus(c.obj)

    print("Tab walks:")
    walks = [tab_walk(window, page) for page in range(3)]
    for page, walk in enumerate(walks):
        print(f"  page {page}: {walk}")
        check(walk == TAB_WALKS[page], f"page {page}: Tab reaches every enabled control in order")

    # The arrow keys move within an option group and check the option they reach.
    window.show_page(0)
    standard = window.get("radio button", "Standard Configuration")
    specific = window.get("radio button", "Specific Configuration")
    window.focus(standard)
    for arrow, reached, left in ((DOWN, specific, standard), (UP, standard, specific)):
        key(arrow)
        wait_for(lambda: has(reached, pyatspi.STATE_FOCUSED) and has(reached, pyatspi.STATE_CHECKED)
                 and not has(left, pyatspi.STATE_CHECKED), f"{reached.name!r} by an arrow key")

    window.press("Close Application")
    check(window.process.wait(timeout=30) == 0, "the window ends with 0")
    print("PASS")


if __name__ == "__main__":
    main()
