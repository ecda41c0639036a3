#!/usr/bin/env python3
"""An operator's session with the editor on a real X server, driven by synthetic X input only.

Starts its own Xvfb (a free display number, the framebuffer in a file) with openbox, and the
editor as tools/editor.sh starts it, with a home and XDG folders of its own. Then, with xdotool:
starts it on a file that cannot be opened (the alert in front and active, no splash left),
finds the preferences asking for the server in front of the editor window and active, types
a server there, opens a second window with Ctrl+N (active, cascaded, closed
by Escape) and another with the first in the bottom-right corner (its frame on the screen), adds three steps from the library through its filter, types a distance and a count
into two panes with Tab between fields, saves with Ctrl+S through the save dialog, moves and
sizes the window, quits, starts the editor again on the file and finds the values in the file
and in the settings, and the window where it was left; there types another distance and presses
Ctrl+S at once, without leaving the field, and finds that value in the file. Then converts a
folder of large lists through File > Convert Action Lists..., stops it with Escape during the
first list and, again, with SIGTERM, and finds every list as it was and the editor ended with exit
code 0 after SIGTERM; then converts a folder tree of lists and finds the lists that would lose
something unchanged, the plain one converted, and the summary. At last, against the
workflow-server stand-in, opens the folder browser from a PDF Output step's naming template and
finds the job containers' names drawn. Before that, ticks "Enable color management" in an Open
Document step's colour management dialog, answers OK, finds the changed mark in the title and,
after Ctrl+S, the tick in the file. Screenshots taken from the framebuffer are kept in the
artefact folder.

    operator_session.py --program build/release/bin/PagoraActionListEditor \
        --stand-in build/release/bin/workflow-server-stand-in --artefacts DIR

Exits 0 when the session passed, 1 when a step failed (the step is named), 2 on bad usage.
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from xml.etree import ElementTree

# Each wait ends as soon as its condition holds; only a hang reaches this guard, which lies far
# above what the busiest machine takes (under the sanitizers with twice as many busy processes as
# cores a window takes seconds to show, never minutes). CTest's bound for the session
# (VEL_TEST_TIMEOUT) ends it sooner when several waits hang: a wait that lasts LONG_WAIT says what
# it waits for and which windows are up, so that a session killed at the bound still tells where
# it stood.
HANG_GUARD = 900.0
LONG_WAIT = 30.0
# How many times an operator double-clicks when the program counted the two clicks as single
# ones, and how long he waits before he does it again: longer than the double-click interval.
DOUBLE_CLICK_ATTEMPTS = 3
DOUBLE_CLICK_AGAIN_AFTER = 1.0
# A Shift sent to learn whether a key was lost goes again after this many seconds unseen.
MARK_AGAIN_AFTER = 5.0
# Longer than an X server's autorepeat delay (660 ms unless set otherwise).
KEY_HELD_PAST_REPEAT_DELAY = 0.8
SCREEN = (1600, 1000)

# Where an operator clicks, inside the windows (x, y from their top left, below the title bar),
# with the fonts and style Qt uses on a bare X server.
PREFERENCES_SERVER_FIELD = (300, 111)
PREFERENCES_STATUS = (139, 191, 300, 26)  # the lamp and the text of the server's status
PREFERENCES_LAMP = (139, 193, 18, 20)
EDITOR_FILTER_FIELD = (280, 29)
EDITOR_LIBRARY_FIRST_ROW = (220, 56)
EDITOR_LIBRARY_LIST = (160, 50, 190, 200)
EDITOR_STEP_LIST = (370, 58, 300, 200)
# In the first-size editor window: PDF Output's Marks... button; in the marks, Version number's
# box and OK.
MARKS_BUTTON = (767, 540)
VERSION_NUMBER_BOX = (48, 122)
MARKS_OK_BUTTON = (143, 440)
TRANSFORM_VERTICAL_DISTANCE = (1000, 119)
STEP_AND_REPEAT_VERTICAL_COUNT = (920, 119)
# The PDF Output pane's Output button (its naming template) and, in the naming template, the
# button that opens the folder browser.
PDF_OUTPUT_TEMPLATE_BUTTON = (782, 66)
TEMPLATE_FOLDER_BUTTON = (416, 36)
# In the folder browser: the text part of a row (x, width) and the rows' top and height. The
# second row is compared with the fourth, both unselected and of the same shade; with the two
# job containers listed the fourth is empty.
BROWSER_ROW_TEXT = (60, 200)
BROWSER_ROWS = (43, 20)
BROWSER_TITLE = r"^Select a folder on the server( \u2014 .*)?$"
# In a Fit to Paper step's pane, the width cell of the first paper (A4); the status line is the
# band of this height at the foot of the editor window.
FIT_TO_PAPER_FIRST_WIDTH = (1058, 163)
STATUS_LINE_HEIGHT = 20
# In the same pane opened on a list: a point of the first paper's row beside its name field,
# which selects the row, and the list's remove button.
FIT_TO_PAPER_FIRST_ROW = (971, 163)
# Its "Rotate to fit" box, the control before the paper list.
FIT_TO_PAPER_ROTATE_BOX = (804, 114)
FIT_TO_PAPER_REMOVE = (827, 559)
# Where the operator leaves the editor window, and how large (x, y, width, height).
EDITOR_LEFT_AT = (150, 120, 1100, 640)
# The editor window made as large as the screen allows, at its top left (width, height): an Open
# Document step's pane then shows its "Color management..." button, here (x, y). In the colour
# management dialog, its "Enable color management" box and OK.
EDITOR_LARGE = (1560, 940)
OPEN_DOCUMENT_COLOR_BUTTON = (1185, 740)
COLOR_ENABLE_BOX = (28, 30)
COLOR_OK_BUTTON = (191, 144)

# The transform's vertical distance typed in the first run, and retyped in the second one and
# saved with Ctrl+S while the field still has the focus.
FIRST_VERTICAL_MM = 12
SECOND_VERTICAL_MM = 15

# Steps added through the library's filter: (typed filter, the step's key in the file).
STEPS = [("Transform", "Trnf"), ("Full Step and Repeat", "SRFu"), ("Rule-Based Trapping", "SnMr")]
SERVER = "127.0.0.1:{port}"
# The preferences window is titled after its shown page.
PREFERENCES_TITLE = r"^(Server|Units|Preferences)( \u2014 .*)?$"
USER = "operator"

# The tree converted through File > Convert Action Lists...: (path below the chosen folder, text,
# whether the conversion rewrites it).
OLD_LIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<pws.activities>'
            '<pws.activity Key="SelF" Label="step 1"/><pws.activity Key="CloF" Label="step 2"/></pws.activities>\n')
# Each list with what the conversion must do with it: None leaves it byte for byte; otherwise
# the steps' labels of the rewritten list, and the parts of its text that must stand in it as
# read, but for whitespace between elements (what a rebuilt step carries over).
CONVERT_TREE = [
    ("old.pal", OLD_LIST, (["step 1", "step 2"], [])),
    ("lists/parameters.pal",
     '<?xml version="1.0"?>\n<pws.activities Version="1.0"><pws.activity Key="SelF"/><pws.activity Key="CloF">'
     '<Preference Key="XCpy" Name="Copies" Type="0"><Value>2</Value></Preference>'
     '<Preference Key="XRes" Name="Resolution" Type="2"><Value>2540</Value></Preference>'
     '</pws.activity></pws.activities>\n',
     ([None, None], ['<Preference Key="XCpy" Name="Copies" Type="0"><Value>2</Value></Preference>',
                     '<Preference Key="XRes" Name="Resolution" Type="2"><Value>2540</Value></Preference>'])),
    ("lists/conditional.pal",
     '<?xml version="1.0"?>\n<pws.activities><pws.activity Key="CloF" LocalizedName="Datei schliessen">'
     '<Conditional Parameter="Mode" Value="x"><Preference Key="Zq01" Type="0"><Value>7</Value></Preference>'
     '</Conditional></pws.activity></pws.activities>\n',
     ([None], ['LocalizedName="Datei schliessen"',
               '<Conditional Parameter="Mode" Value="x"><Preference Key="Zq01" Type="0"><Value>7</Value>'
               '</Preference></Conditional>'])),
    ("lists/unreadable value.pal",
     '<?xml version="1.0"?>\n<pws.activities><pws.activity Key="CrLa">'
     '<Preference Key="AAll" Name="OnAllObjects" Type="14"><Value>12abc</Value></Preference>'
     '</pws.activity></pws.activities>\n', None),
    ("show only.pal",
     '<?xml version="1.0"?>\n<pws.activities ShowOnlyConditionals="True"><pws.activity Key="SelF"/>'
     '</pws.activities>\n', ([None], ['ShowOnlyConditionals="True"'])),
]
CONVERT_FOLDER_DIALOG_TITLE = r"^Select (a|the) folder"
IMPORT_DIALOG_TITLE = r"^Select an HXML file to import"
CONVERT_SUMMARY_TITLE = r"^Pagora Action List Editor$"
CONVERT_PROGRESS_TITLE = r"^Converting Action Lists"
# The folder of large lists whose conversion is stopped: bare old steps of kinds with many
# parameters, which the conversion fills in, so that the first list takes many seconds in either
# build (the session stops it within one); each file stays near a megabyte.
LARGE_LISTS = ["a large.pal", "b large.pal", "c large.pal"]
LARGE_LIST_STEPS = 30000
# The lists a conversion is stopped in: bare steps convert quickly, and on a busy machine three
# lists of LARGE_LIST_STEPS were done before the key that stops them arrived.
STOPPED_LIST_STEPS = 5 * LARGE_LIST_STEPS
# How often a conversion stopped by Escape is tried before the session gives up: a try whose
# lists were written whole before the key arrived (the key then answered the summary) goes again.
STOP_ATTEMPTS = 3
# Lists whose conversion rules come with the list frame and the step version check; the session
# checks what they come to (comment_list_check, version_list_check).
COMMENT_LIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- night shift -->\n<pws.activities>'
                '<pws.activity Key="SelF" Label="step 1"/><pws.activity Key="CloF" Label="step 2"/>'
                '</pws.activities>\n')
VERSION_3_LIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<pws.activities>'
                  '<pws.activity Key="SelF" Version="3.0" Label="step 1"/></pws.activities>\n')
# A Fit to Paper step whose papers are in the form the program writes for a new step (the name
# first, as "Text"), each carrying a localized name, an attribute of another program and a comment.
PAPER_LIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<pws.activities Version="1.0">'
              '<pws.activity Version="2.0" Key="FitP" Label="papers">'
              '<Preference Key="PapL" Name="PaperSizeList" Type="List">' + "".join(
                  f'<Preference Key="{n}" Type="Record" LocalizedName="{name} local" Zz="{name.lower()}">'
                  f'<!-- about {name} -->'
                  f'<Preference Key="pnam" Name="PaperName" Type="Text"><Value>{name}</Value></Preference>'
                  f'<Preference Key="Wdth" Name="PaperWidth" Type="Integer"><Value>{width}</Value></Preference>'
                  f'<Preference Key="Hght" Name="PaperHeight" Type="Integer"><Value>{height}</Value></Preference>'
                  '</Preference>'
                  for n, (name, width, height) in enumerate(
                      [("A4", 595276, 841890), ("A3", 841890, 1190551), ("Letter", 612000, 792000)], 1))
              + '</Preference></pws.activity></pws.activities>\n')
# A list whose own version is newer than the program writes: left byte for byte as well.
LIST_VERSION_1_1 = ('<?xml version="1.0" encoding="UTF-8"?>\n<pws.activities Version="1.1">'
                    '<pws.activity Key="SelF" Label="step 1"/></pws.activities>\n')


def stored_preference(path, attribute, name):
    """The value of the first parameter of the list at `path` whose `attribute` is `name`; None
    while the file is missing or not yet whole, or when no parameter has that name."""
    try:
        root = ElementTree.parse(path).getroot()
    except (ElementTree.ParseError, OSError):
        return None
    for preference in root.iter("Preference"):
        if preference.get(attribute) == name:
            value = preference.find("Value")
            return value.text if value is not None else None
    return None


class SessionFailed(Exception):
    pass


class KeyboardState(ctypes.Structure):
    """Xlib's XKeyboardState."""
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_uint), ("bell_duration", ctypes.c_uint),
                ("led_mask", ctypes.c_ulong), ("global_auto_repeat", ctypes.c_int),
                ("auto_repeats", ctypes.c_char * 32)]


class ServerState:
    """Asks the session's X server, over a connection of its own, whether it repeats held keys
    (the keyboard control's global auto repeat), and keeps it from starting to; and whether a
    pointer button is held.

    Xvfb's "-r" turns the core auto repeat off but leaves XKB's RepeatKeys control on, and the
    server sets the core auto repeat from that control whenever the enabled controls change:
    after 120 s without a key event the AccessX timeout changes them, and from then on a held
    key repeats. A step that waited that long (a slow conversion) and then sent the refused
    cell's Ctrl+S with S released 0.8 s late typed "sssss" over the cell. `off` turns RepeatKeys
    off as well."""

    REPEAT_KEYS = 1 << 0  # XkbRepeatKeysMask
    CORE_KEYBOARD = 0x0100  # XkbUseCoreKbd
    BUTTONS = 0x1f00  # Button1Mask .. Button5Mask

    def __init__(self, display):
        name = ctypes.util.find_library("X11")
        if not name:
            raise SessionFailed("libX11 is not installed (bash tools/deps.sh installs it)")
        self.xlib = ctypes.CDLL(name)
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XGetKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.POINTER(KeyboardState)]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xlib.XkbChangeEnabledControls.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        window = ctypes.POINTER(ctypes.c_ulong)
        place = ctypes.POINTER(ctypes.c_int)
        self.xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, window, window,
                                            place, place, place, place, ctypes.POINTER(ctypes.c_uint)]
        self.connection = self.xlib.XOpenDisplay(display.encode())
        if not self.connection:
            raise SessionFailed(f"the X server {display} cannot be reached to ask for its key repeat and buttons")

    def off(self):
        self.xlib.XkbChangeEnabledControls(self.connection, self.CORE_KEYBOARD, self.REPEAT_KEYS, 0)
        self.xlib.XSync(self.connection, 0)

    def on(self):
        state = KeyboardState()
        self.xlib.XGetKeyboardControl(self.connection, ctypes.byref(state))
        return state.global_auto_repeat != 0

    def button_held(self):
        """Whether the server holds a pointer button down: also while the window manager's grab
        of a press keeps the pointer frozen, the press not yet passed on and its release queued."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, inside_x, inside_y = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        self.xlib.XQueryPointer(self.connection, self.xlib.XDefaultRootWindow(self.connection),
                                ctypes.byref(root), ctypes.byref(child), ctypes.byref(x), ctypes.byref(y),
                                ctypes.byref(inside_x), ctypes.byref(inside_y), ctypes.byref(mask))
        return (mask.value & self.BUTTONS) != 0

    def close(self):
        if self.connection:
            self.xlib.XCloseDisplay(self.connection)
            self.connection = None


class Session:
    @property
    def step(self):
        return self._step

    @step.setter
    def step(self, name):
        self._step = name
        self.step_started = time.monotonic()
        print(f"{time.monotonic() - self.started:5.1f} s  {name}", flush=True)
        self.check_key_repeat()

    def __init__(self, program, artefacts):
        self.program = program
        self.artefacts = artefacts
        self.started = time.monotonic()
        self.processes = []
        self._step = ""
        self.waiting = None
        self.editor = None
        # The keys sent (time.monotonic() before and after, the xdotool command) and the file in
        # which the running editor logs the key events its windows receive, on the same clock.
        self.keys_sent = []
        self.key_log = None
        for name in os.listdir(artefacts):
            if name.endswith("-keys.log"):
                os.remove(os.path.join(artefacts, name))
        self.step = "start"
        self.root = tempfile.mkdtemp(prefix="pagora-x-session-")
        self.home = os.path.join(self.root, "home")
        self.fbdir = os.path.join(self.root, "framebuffer")
        for folder in (self.home, self.fbdir, os.path.join(self.root, "runtime")):
            os.makedirs(folder, mode=0o700)
        self.display = None
        self.env = None
        self.server_state = None
        self.repeat_last_off = "at the start"

    # Processes ---------------------------------------------------------------------------------

    def spawn(self, argv, env, log_name):
        log = open(os.path.join(self.artefacts, log_name), "wb")
        process = subprocess.Popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT, cwd=self.home,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        return process

    def start_x(self):
        for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
            if shutil.which(tool) is None:
                raise SessionFailed(f"{tool} is not installed (bash tools/deps.sh installs it)")
        read_end, write_end = os.pipe()
        # "-r" and, once it runs, XKB's RepeatKeys off (ServerState): the server repeats no key.
        # xdotool releases Ctrl before the S of Ctrl+S; descheduled between the two, it leaves S
        # held past the autorepeat delay, and a server that repeats keys types "s"s.
        xvfb_log = open(os.path.join(self.artefacts, "xvfb.log"), "wb")
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-fbdir", self.fbdir, "-nolisten", "tcp", "-noreset", "-br", "-r"],
            pass_fds=(write_end,), stdout=xvfb_log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + HANG_GUARD
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise SessionFailed("Xvfb did not start (see xvfb.log)")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise SessionFailed("Xvfb did not name its display (see xvfb.log)")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = self.program_environment()
        self.server_state = ServerState(self.display)
        self.server_state.off()
        self.check_key_repeat("the server had started")
        self.spawn(["openbox", "--sm-disable"], self.env, "openbox.log")
        # The window manager is up once it has named itself on the root window.
        self.wait_for("the window manager", lambda: "window id" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False))
        # It names itself before it grabs its keys: an Alt+F4 sent sooner reaches the program
        # instead. Its keys are taken once Ctrl+Alt+Right goes to the next desktop.
        self.wait_for("the window manager to take its keys",
                      lambda: self.key("ctrl+alt+Right") or self.current_desktop() != 0)
        self.wait_for("the window manager to go back to the first desktop",
                      lambda: self.key("ctrl+alt+Left") or self.current_desktop() == 0)

    def check_key_repeat(self, happening="the step began"):
        """The server was started with "-r": a key held down must stay one key. Asked after each
        xdotool command, at each poll of a wait and as each step begins, so that a server that
        comes to repeat keys fails there, naming what happened since it was last asked."""
        if not getattr(self, "server_state", None):
            return
        if self.server_state.on():
            raise SessionFailed("the X server repeats held keys (its keyboard control says auto "
                                f"repeat on), though it was started without; off {self.repeat_last_off}, "
                                f"on when {happening}")
        self.repeat_last_off = f"when {happening} ({time.monotonic() - self.started:.1f} s)"

    def current_desktop(self):
        found = re.search(r"=\s*(\d+)", self.run(["xprop", "-root", "_NET_CURRENT_DESKTOP"], check=False))
        return int(found.group(1)) if found else 0

    def program_environment(self):
        """The environment of an operator's desktop session with folders of its own."""
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "XDG_", "DBUS_", "WAYLAND_", "VEL_", "PAGORA_"))}
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            # An empty runtime folder has no session bus: the password store is the session's
            # own and nothing waits for a secret service.
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
        })
        return env

    def stop_all(self):
        if self.server_state:
            self.server_state.close()
            self.server_state = None
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes.clear()

    # X input and windows -----------------------------------------------------------------------

    def run(self, argv, check=True):
        done = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=HANG_GUARD)
        if check and done.returncode != 0:
            raise SessionFailed(f"{' '.join(argv)} failed: {done.stderr.strip()}")
        return done.stdout

    def xdotool(self, *arguments, check=True):
        self.check_key_repeat(f"xdotool {' '.join(arguments)} was to be sent")
        began = time.monotonic()
        try:
            return self.run(["xdotool", *arguments], check=check)
        finally:
            if arguments[0] in ("key", "type", "keydown", "keyup"):
                self.keys_sent.append((began, time.monotonic(), " ".join(arguments)))
            self.check_key_repeat(f"xdotool {' '.join(arguments)} had been sent")

    def wait_for(self, what, condition):
        """Polls `condition` until it answers something true, and answers that."""
        began = time.monotonic()
        told = False
        self.waiting = what
        pause = 0.02
        try:
            while True:
                value = condition()
                if value:
                    return value
                self.check_key_repeat(f"waiting for {what}")
                waited = time.monotonic() - began
                if waited > HANG_GUARD:
                    raise SessionFailed(f"waited in vain for {what} ({waited:.0f} s){self.windows_seen()}")
                if waited > LONG_WAIT and not told:
                    told = True
                    print(f"{time.monotonic() - self.started:5.1f} s  still waiting for {what}{self.windows_seen()}",
                          flush=True)
                time.sleep(pause)
                pause = min(pause * 2, 0.2)
        finally:
            self.waiting = None

    def windows_seen(self):
        """What a failed wait saw on the screen: the program's windows and the active one."""
        try:
            if getattr(self, "editor", None) is None or self.editor.poll() is not None:
                return ""
            titles = sorted(f"{w} {self.title(w)!r}" for w in self.editor_windows())
            active = self.active_window()
            return f" (the program's windows: {', '.join(titles)}; active: {active} {self.title(active) if active else ''!r})"
        except Exception as error:  # the report must not hide the failure
            return f" (the windows could not be listed: {error})"

    def wait_for_either(self, wanted, gone):
        """Waits until `wanted` holds (True) or `gone` does (False)."""
        return self.wait_for("a window to become active or go", lambda: (
            "yes" if wanted() else "no" if gone() else None)) == "yes"

    def windows(self, name):
        """The program's visible windows whose title matches the regular expression `name` now
        (as xdotool matches a name, whatever the case). A window found is kept by its id: a title
        may change (the changed mark, a file's name), the id stays."""
        return [w for w in self.editor_windows() if re.search(name, self.title(w), re.I)]

    def window(self, what, name):
        return self.wait_for(what, lambda: (self.windows(name) or [None])[-1])

    def shown(self, window):
        """Whether the window still exists and is mapped, asked of the window itself: a listing of
        all windows may come back short while windows come and go."""
        done = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, capture_output=True, text=True,
                              timeout=HANG_GUARD)
        return done.returncode == 0 and re.search(r"Map State:\s*IsViewable", done.stdout) is not None

    def active_window(self):
        out = self.xdotool("getactivewindow", check=False).strip()
        return int(out) if out else None

    def title(self, window):
        return self.xdotool("getwindowname", str(window), check=False).strip()

    def geometry(self, window):
        """(x, y, width, height) of the window's inside on the screen."""
        out = self.run(["xwininfo", "-id", str(window)])
        values = {}
        for name, key in (("Absolute upper-left X", "x"), ("Absolute upper-left Y", "y"),
                          ("Width", "w"), ("Height", "h")):
            found = re.search(rf"^\s*{name}:\s*(-?\d+)", out, re.M)
            if not found:
                raise SessionFailed(f"xwininfo named no {name} of window {window}")
            values[key] = int(found.group(1))
        return values["x"], values["y"], values["w"], values["h"]

    def frame(self, window):
        """(x, y, width, height) of the window with the frame the window manager draws around it
        (title bar and borders), from _NET_FRAME_EXTENTS."""
        x, y, w, h = self.geometry(window)
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
        found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        left, right, top, bottom = (int(value) for value in found.groups()) if found else (0, 0, 0, 0)
        return x - left, y - top, w + left + right, h + top + bottom

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", str(window), check=False)
        self.wait_for(f"window {window} to be active", lambda: self.active_window() == window)

    def click(self, window, at, repeat=1):
        """A left click at `at` (x, y) inside the window, through the pointer, done once the
        button is up again. The window manager grabs each press on a window (to raise and focus
        it) and keeps the pointer frozen until it passes the press on: on a busy machine keys sent
        meanwhile reach the widget that had the keyboard before the click."""
        self.xdotool("mousemove", "--window", str(window), "--sync", str(at[0]), str(at[1]))
        self.xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")
        self.wait_for("the window manager to pass the click on", lambda: not self.server_state.button_held())

    def double_click(self, window, at):
        """Double-clicks at `at` inside the window, on a pane that counts its clicks, once the
        editor counted it so: its log names each press's count. On a busy machine xdotool can be descheduled between the two clicks,
        so that the program rightly counts two single clicks (their presses further apart than the
        double-click interval by the X server's stamps and by when they were handled): the
        operator then double-clicks again."""
        for attempt in range(1, DOUBLE_CLICK_ATTEMPTS + 1):
            since = time.monotonic()
            self.click(window, at, repeat=2)
            presses = self.wait_for("the editor to count both presses of the double click",
                                    lambda: (lambda found: found if len(found) >= 2 else None)(self.clicks_since(since)))
            if int(re.search(r" count=(\d+) ", presses[1]).group(1)) >= 2:
                return
            print(f"{time.monotonic() - self.started:5.1f} s  the double click came as two clicks "
                  f"(attempt {attempt}):\n  " + "\n  ".join(presses[:2]), flush=True)
            time.sleep(DOUBLE_CLICK_AGAIN_AFTER)
        raise SessionFailed(f"{DOUBLE_CLICK_ATTEMPTS} double clicks each came as two clicks")

    def clicks_since(self, since):
        """The editor's log lines of the presses it counted after `since`."""
        return self.log_lines_since(since, " click count=")

    def log_lines_since(self, since, part):
        """The editor's key log lines written after `since` that hold `part`."""
        if not os.path.isfile(self.key_log):
            return []
        with open(self.key_log, encoding="utf-8", errors="replace") as log:
            return [line.rstrip() for line in log if part in line and float(line.split(" ", 1)[0]) >= since]

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", "40", *keys)

    def type(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "12", text)

    def key_released_late(self, modifier, key):
        """modifier+key as xdotool sends it when it is descheduled between its events: the modifier
        released first, the key only after the X server's autorepeat delay. Without repeat on the
        server this is one modifier+key; with it, the key held alone was typed again and again."""
        self.xdotool("keydown", modifier, "keydown", key, "keyup", modifier)
        time.sleep(KEY_HELD_PAST_REPEAT_DELAY)
        self.xdotool("keyup", key)

    # The framebuffer ---------------------------------------------------------------------------

    def pixel_order(self):
        """The byte offsets of red, green and blue in a framebuffer pixel (region's bytes)."""
        with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
            byte_order = struct.unpack(">25I", f.read(100))[7]
        return (2, 1, 0) if byte_order == 0 else (1, 2, 3)

    def framebuffer(self):
        """(width, height, rows of (r, g, b) bytes) of the screen, read from Xvfb's XWD file."""
        with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        fields = struct.unpack(">25I", data[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
        if bits_per_pixel != 32:
            raise SessionFailed(f"the framebuffer has {bits_per_pixel} bits a pixel, not 32")
        start = header_size + ncolors * 12
        pixels = bytearray()
        for y in range(height):
            pixels += data[start + y * bytes_per_line: start + y * bytes_per_line + width * 4]
        # 32-bit pixels x, R, G, B as a number, stored in the server's byte order.
        red, green, blue = self.pixel_order()
        rgb = bytearray(width * height * 3)
        rgb[0::3] = pixels[red::4]
        rgb[1::3] = pixels[green::4]
        rgb[2::3] = pixels[blue::4]
        rows = [bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height)]
        return width, height, rows

    def screenshot(self, name):
        """Saves the screen as a PNG artefact and answers (width, height, rows)."""
        width, height, rows = self.framebuffer()
        raw = b"".join(b"\0" + row for row in rows)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(os.path.join(self.artefacts, name), "wb") as f:
            f.write(png)
        return width, height, rows

    # The program -------------------------------------------------------------------------------

    def start_editor(self, arguments, log_name):
        self.key_log = os.path.join(self.artefacts, log_name.replace(".log", "-keys.log"))
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.key_log)
        self.editor = self.spawn([self.program, *arguments], dict(self.env, VEL_KEY_LOG=self.key_log), log_name)
        return self.editor

    def key_arrived_as_sent(self, since, key, modifiers):
        """Waits until the key pressed once with `modifiers` after `since` has been let go in the
        editor, and fails when the editor got it otherwise: more than once (a key typed by a key
        held down) or with other modifiers. No other key may be sent meanwhile: the log writes a
        key that types as "*" (its repeats, and its release once the modifiers are let go), so
        each "*" after `since` is taken for this key."""
        def received(kind):
            return [line for line in self.log_lines_since(since, f" {kind} key=")
                    if f" {kind} key={key} " in line or f" {kind} key=* " in line]

        def let_go():
            return [line for line in received("release") if " repeat=0 " in line]
        self.wait_for(f"the editor to get {key} and its release", let_go)
        # A press reaches the window's shortcuts first (override), then, when no shortcut took it,
        # the window (press): each press shows as one override.
        presses = received("override")
        if len(presses) != 1 or f" modifiers={modifiers} " not in presses[0]:
            repeat = "on" if self.server_state and self.server_state.on() else "off"
            raise SessionFailed(f"{modifiers}+{key} was sent once and arrived as {len(presses)} presses "
                                f"(the X server's key repeat is {repeat} now):\n" + "\n".join(presses))

    def window_that_got(self, key, since, sent_to=None):
        """The title of the window that got the first press of `key` after `since`, as the
        editor's key log names it, once the press is there. With `sent_to`, the window the key was
        sent to: where it closed as the key came, the X server may have had no window to give the
        key to and dropped it. Once it has closed, a Shift is sent after the key; the editor gets
        keys in the order they are sent, so a Shift it gets before the key means the key was lost,
        and None is answered."""
        marked = []

        def got():
            lines = self.log_lines_since(since, f" override key={key} ")
            if not lines:
                return None
            found = re.search(r' window="([^"]*)"', lines[0])
            return (found.group(1) if found else "",)

        def pressed():
            title = got()
            if title or sent_to is None:
                return title
            if marked and self.log_lines_since(marked[0], " key=Shift "):
                return got() or (None,)
            # Sent again while no window takes it either.
            if not self.shown(sent_to) and (not marked or time.monotonic() - marked[-1] > MARK_AGAIN_AFTER):
                marked.append(time.monotonic())
                self.key("shift")
            return None
        return self.wait_for(f"the editor to get {key}", pressed)[0]

    def whole_list_check(self, path, steps, what):
        """Fails unless the list at `path` is well-formed and holds `steps` steps."""
        with open(path, "rb") as f:
            text = f.read()
        try:
            found = len(ElementTree.fromstring(text).findall("pws.activity"))
        except ElementTree.ParseError as error:
            raise SessionFailed(f"{what} left {os.path.basename(path)} damaged: {error}") from None
        if found != steps:
            raise SessionFailed(f"{what} left {os.path.basename(path)} with {found} of {steps} steps")

    def keys_of_step(self):
        """The keys sent since the step began and the key events the editor's windows received
        meanwhile, in the order of their times: what a failed step prints."""
        lines = [(began, f"{began:.6f} sent ({ended - began:.3f} s) xdotool {command}")
                 for began, ended, command in self.keys_sent if ended >= self.step_started]
        if self.key_log and os.path.isfile(self.key_log):
            with open(self.key_log, encoding="utf-8", errors="replace") as log:
                for line in log:
                    with contextlib.suppress(ValueError, IndexError):
                        at = float(line.split(" ", 1)[0])
                        if at >= self.step_started:
                            lines.append((at, line.rstrip()))
        if not lines:
            return "no key was sent or received in this step"
        return "keys of the step, sent by the session and received by the editor " \
            f"({os.path.basename(self.key_log or '')}):\n" + "\n".join(line for _, line in sorted(lines))

    def editor_windows(self):
        """The program's visible windows, by id (those of its process, through _NET_WM_PID). The
        search walks every window of the screen and fails when one goes meanwhile: it is asked
        again until it answers cleanly."""
        for _ in range(100):
            done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.editor.pid)],
                                  env=self.env, capture_output=True, text=True, timeout=HANG_GUARD)
            # Nothing found answers 1 without a word; an X error says so.
            if done.returncode == 0 or not done.stderr.strip():
                return [int(line) for line in done.stdout.split()]
        raise SessionFailed(f"the program's windows cannot be listed: {done.stderr.strip()}")

    def wait_for_exit(self, what):
        self.wait_for(what, lambda: self.editor.poll() is not None)
        if self.editor.returncode != 0:
            raise SessionFailed(f"the editor ended with exit code {self.editor.returncode}")

    def alerts(self, known):
        return [w for w in self.editor_windows() if w not in known]

    def windows_with(self, atom, value):
        """The program's visible windows whose property `atom` holds `value` (the splash keeps
        _NET_WM_STATE_ABOVE; an alert is of _NET_WM_WINDOW_TYPE_DIALOG)."""
        return [w for w in self.editor_windows()
                if value in self.run(["xprop", "-id", str(w), atom], check=False)]

    def splashes(self):
        return self.windows_with("_NET_WM_STATE", "_NET_WM_STATE_ABOVE")

    def started_window(self, what, name):
        """The window a start brings up, once the splash has gone: the splash lies above every
        window for its first seconds, and a click meant for what it covers would land on it."""
        window = self.window(what, name)
        self.wait_for("the splash to go", lambda: not self.splashes())
        return window

    def start_untitled(self, log):
        """Starts the editor with no list, its log in `log`, and closes the preferences the
        start brings up: answers the untitled editor window."""
        self.start_editor([], log)
        editor = self.started_window("the untitled editor window", r"^Action List: ")
        self.close_start_up_preferences()
        return editor

    def close_start_up_preferences(self):
        """Without a server that answers, the preferences come up in front of the editor window
        once the start-up's server check has failed, however long it takes: waits for them and
        closes them as an operator does."""
        preferences = self.window("the preferences asking for the server", PREFERENCES_TITLE)
        self.activate(preferences)
        self.key("alt+F4")
        self.wait_for("the preferences window to close", lambda: not self.shown(preferences))

    def new_window_after(self, known, what, title=None):
        """The program's window that shows beside the `known` ones (its title matching `title`
        when given), taken once it is the active one: a window seen a moment before it may be
        another that goes again."""
        return self.wait_for(f"{what} to be the active window", lambda: (
            lambda active: active if active is not None and active not in known and
            active in self.editor_windows() and (title is None or re.match(title, self.title(active)))
            else None)(self.active_window()))

    # What the screen shows ---------------------------------------------------------------------

    def region(self, window, rect):
        """The raw pixels of `rect` (x, y, width, height, inside the window) as bytes."""
        left, top, _, _ = self.geometry(window)
        with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
            fields = struct.unpack(">25I", f.read(100))
            start = fields[0] + fields[19] * 12
            width, height, bytes_per_line = fields[4], fields[5], fields[12]
            x, y, w, h = rect
            x0, y0 = max(left + x, 0), max(top + y, 0)
            x1, y1 = min(left + x + w, width), min(top + y + h, height)
            if x1 <= x0 or y1 <= y0:
                return b""
            f.seek(start + y0 * bytes_per_line)
            data = f.read((y1 - y0) * bytes_per_line)
        return b"".join(data[row * bytes_per_line + x0 * 4:row * bytes_per_line + x1 * 4]
                        for row in range(y1 - y0))

    def wait_for_change(self, what, window, rect, before):
        """Waits until `rect` of the window differs from `before` and then holds still."""
        last = self.wait_for(what, lambda: (lambda now: now if now != before else None)(self.region(window, rect)))
        while True:
            time.sleep(0.1)
            now = self.region(window, rect)
            if now == last:
                return now
            last = now

    # The session -------------------------------------------------------------------------------

    def type_into_field(self, window, at, first, second, what):
        """Clicks the field at `at`, types `first`, Tab, `second`, Tab: as an operator fills
        two fields in a row. Waits until the typed values show."""
        fields = (at[0] - 60, at[1] - 10, 460, 36)
        before = self.region(window, fields)
        self.click(window, at)
        self.key("ctrl+a")
        self.type(first)
        self.key("Tab")
        self.type(second)
        self.key("Tab")
        self.wait_for_change(f"{what} to show what was typed", window, fields, before)

    def name_server(self, editor, preferences, server, read_outcome=False):
        """Types the server and the user into the preferences and closes them as an operator
        does. With `read_outcome`, from settings without a server, the operator reads the check
        of the server typed in the preferences before closing them: its outcome is then told
        there, and no editor window says it again in an alert."""
        self.activate(preferences)
        if not read_outcome:
            self.type_into_field(preferences, PREFERENCES_SERVER_FIELD, server, USER, "the server and user fields")
        else:
            fields = (PREFERENCES_SERVER_FIELD[0] - 60, PREFERENCES_SERVER_FIELD[1] - 10, 460, 36)
            typed = self.region(preferences, fields)
            status = self.region(preferences, PREFERENCES_STATUS)
            self.click(preferences, PREFERENCES_SERVER_FIELD)
            self.key("ctrl+a")
            self.type(server)
            self.key("Tab")
            no_user = self.wait_for_change("the preferences to say that no user name is set", preferences,
                                           PREFERENCES_STATUS, status)
            self.type(USER)
            self.key("Tab")
            self.wait_for_change("the server and user fields to show what was typed", preferences, fields, typed)
            # Neither of the states before nor the lamp of a check under way.
            self.wait_for("the preferences to show the outcome of the server's check", lambda: (
                lambda now: now not in (status, no_user) and not self.lamp_is_orange(preferences)
                and now == self.region(preferences, PREFERENCES_STATUS))(self.region(preferences, PREFERENCES_STATUS)))
        self.key("alt+F4")
        self.wait_for("the preferences window to close", lambda: not self.shown(preferences))

    def lamp_is_orange(self, window):
        """Whether the preferences' status lamp is the orange one of a check under way."""
        raw = self.region(window, PREFERENCES_LAMP)
        red, green, blue = self.pixel_order()
        return sum(1 for i in range(0, len(raw), 4)
                   if raw[i + red] > 200 and 110 < raw[i + green] < 200 and raw[i + blue] < 90) >= 10

    def add_step(self, editor, filter_text):
        self.step = f"add \"{filter_text}\" from the library"
        listed = self.region(editor, EDITOR_LIBRARY_LIST)
        self.click(editor, EDITOR_FILTER_FIELD)
        self.key("ctrl+a")
        self.type(filter_text)
        self.wait_for_change(f"the library to list the actions matching \"{filter_text}\"",
                             editor, EDITOR_LIBRARY_LIST, listed)
        steps = self.region(editor, EDITOR_STEP_LIST)
        self.double_click(editor, EDITOR_LIBRARY_FIRST_ROW)
        self.wait_for_change(f"the step list to show the new step \"{filter_text}\"", editor,
                             EDITOR_STEP_LIST, steps)

    def save_through_dialog(self, editor, saved, others=()):
        """Answers the save dialog that a new list's save opens with the path `saved`; `others`
        are windows beside the editor that stay up meanwhile."""
        dialog = self.wait_for("the save dialog", lambda: (self.alerts({editor, *others}) or [None])[-1])
        self.activate(dialog)
        self.key("ctrl+a")
        self.type(saved)
        self.key("Return")
        self.wait_for("the save dialog to close", lambda: not self.shown(dialog))

    def check_drawn(self, window, name):
        """Saves the screen as `name` and checks that the window lies on it and is drawn."""
        width, height, rows = self.screenshot(name)
        x, y, w, h = self.geometry(window)
        if x < 0 or y < 0 or x + w > width or y + h > height:
            raise SessionFailed(f"the window ({w} x {h} at {x}, {y}) does not fit the {width} x {height} screen")
        if w < 400 or h < 300:
            raise SessionFailed(f"the window is only {w} x {h}")
        colours = set()
        for row in rows[y:y + h:4]:
            line = row[x * 3:(x + w) * 3]
            colours.update(line[i:i + 3] for i in range(0, len(line), 12))
        if len(colours) < 16:
            raise SessionFailed(f"the window shows only {len(colours)} colours in {name}: it is not drawn")

    def failed_open_run(self, missing):
        """A file that cannot be opened, named on the command line: its alert comes in front of
        everything and takes the keyboard, and no splash is left once it is answered."""
        self.step = "start on a file that cannot be opened"
        self.start_editor([missing], "editor-failed-open.log")
        alert = self.wait_for("the alert saying the file cannot be opened", lambda: (
            self.windows_with("_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG") or [None])[-1])
        if self.splashes():
            raise SessionFailed("the splash shows above the alert")
        self.wait_for("the alert to be the active window", lambda: self.active_window() == alert)
        self.key("Return")
        self.wait_for("the alert to close", lambda: not self.shown(alert))
        self.step = "no splash left after the alert"
        self.wait_for("the splash to go", lambda: not self.splashes())
        self.step = "quit after the failed open"
        # Without a server the preferences stay open: the operator quits from them.
        self.activate(self.window("the preferences window", PREFERENCES_TITLE))
        self.key("ctrl+q")
        self.wait_for_exit("the editor to quit")

    def new_window(self, editor):
        """Ctrl+N's window is the active one, a step below and right of the first, and Escape
        closes it, not the window behind."""
        self.step = "a new window with Ctrl+N"
        self.key("ctrl+n")
        second = self.wait_for("the new editor window", lambda: next(
            (w for w in self.windows(r"^Action List: ") if w != editor), None))
        self.wait_for("the new window to be the active one", lambda: self.active_window() == second)
        first_at, second_at = self.geometry(editor), self.geometry(second)
        if second_at[0] <= first_at[0] or second_at[1] <= first_at[1]:
            raise SessionFailed(f"the new window (at {second_at[:2]}) is not below and right of the first "
                                f"(at {first_at[:2]})")
        self.activate(second)
        self.key("Escape")
        # One listing must show both: the new window gone and the first still there. A listing
        # that comes back empty on a busy display is asked again, not taken for both gone.
        self.wait_for("Escape to close the new window and leave the first one open",
                      lambda: (lambda shown: second not in shown and editor in shown)(self.editor_windows()))

    def new_window_without_room(self, editor):
        """With no room below and right of the front window, Ctrl+N's window starts again at the
        top left, its whole frame on the screen, title bar included."""
        self.step = "a new window with Ctrl+N when the cascade would leave the screen"
        placed = self.geometry(editor)
        left, top, width, height = self.frame(editor)
        self.xdotool("windowmove", "--sync", str(editor), str(SCREEN[0] - width), str(SCREEN[1] - height))
        self.wait_for("the window to move to the bottom-right corner",
                      lambda: self.geometry(editor)[:2] != placed[:2])
        self.activate(editor)
        self.key("ctrl+n")
        second = self.wait_for("the new editor window", lambda: next(
            (w for w in self.windows(r"^Action List: ") if w != editor), None))
        self.wait_for("the new window to be the active one", lambda: self.active_window() == second)
        x, y, w, h = self.frame(second)
        if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
            raise SessionFailed(f"the new window's frame ({w} x {h} at {x}, {y}) leaves the screen")
        if x > 100 or y > 100:
            raise SessionFailed(f"the new window (frame at {x}, {y}) did not start again at the top left")
        self.activate(second)
        self.key("Escape")
        self.wait_for("Escape to close the new window", lambda: not self.shown(second))
        corner = self.geometry(editor)
        self.xdotool("windowmove", "--sync", str(editor), str(left), str(top))
        self.wait_for("the window to move back", lambda: self.geometry(editor)[:2] != corner[:2])

    def first_run(self, saved, server):
        self.step = "first start"
        self.start_editor([], "editor-first-run.log")
        editor = self.started_window("the untitled editor window", r"^Action List: ")
        preferences = self.window("the preferences window", PREFERENCES_TITLE)
        self.step = "the preferences asking for the server come up in front of the editor window"
        self.wait_for("the preferences window to be the active one",
                      lambda: self.active_window() == preferences)

        self.step = "type the server and the user in the preferences"
        self.name_server(editor, preferences, server, read_outcome=True)

        self.activate(editor)
        self.new_window(editor)
        self.activate(editor)
        self.new_window_without_room(editor)
        self.activate(editor)
        for filter_text, _ in STEPS:
            self.add_step(editor, filter_text)
            if filter_text == "Transform":
                self.step = "type the vertical and horizontal distances of the transform"
                self.type_into_field(editor, TRANSFORM_VERTICAL_DISTANCE, str(FIRST_VERTICAL_MM), "7",
                                     "the distance fields")
            elif filter_text == "Full Step and Repeat":
                self.step = "type the vertical and horizontal counts of the step and repeat"
                self.type_into_field(editor, STEP_AND_REPEAT_VERTICAL_COUNT, "3", "2", "the count fields")

        self.step = "save with Ctrl+S through the save dialog"
        self.key("ctrl+s")
        self.save_through_dialog(editor, saved)
        self.wait_for("the saved file", lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0)
        name = os.path.basename(saved)
        self.wait_for("the window's title to name the saved file", lambda: f": {name} " in self.title(editor) + " ")
        self.check_drawn(editor, "session-first-run.png")

        self.step = "move and size the editor window through the window manager"
        self.xdotool("windowsize", "--sync", str(editor), str(EDITOR_LEFT_AT[2]), str(EDITOR_LEFT_AT[3]))
        self.xdotool("windowmove", "--sync", str(editor), str(EDITOR_LEFT_AT[0]), str(EDITOR_LEFT_AT[1]))
        # The window manager puts the window's inside where it was asked to; on the way there the
        # window may be seen a moment elsewhere, already at its new size.
        self.left_at = self.wait_for("the editor window's new place and size",
                                     lambda: (lambda at: at if at == EDITOR_LEFT_AT else None)(self.geometry(editor)))

        self.step = "quit with Ctrl+Q"
        self.activate(editor)
        self.key("ctrl+q")
        self.wait_for_exit("the editor to quit")

    def second_run(self, saved):
        self.step = "start again on the saved file"
        self.start_editor([saved], "editor-second-run.log")
        name = os.path.basename(saved)
        editor = self.started_window("the editor window of the saved file", r"^Action List: " + re.escape(name))
        # The preferences open again: the server named is not reached.
        self.close_start_up_preferences()
        self.check_drawn(editor, "session-second-run.png")
        if self.geometry(editor) != self.left_at:
            raise SessionFailed(f"the editor window came back at {self.geometry(editor)}, "
                                f"not where and as large as it was left ({self.left_at})")

        # The list opens on its first step, the transform: a new distance typed, then Ctrl+S at
        # once, the typed text still in the field.
        self.step = "type a distance and press Ctrl+S without leaving the field"
        self.activate(editor)
        self.click(editor, TRANSFORM_VERTICAL_DISTANCE)
        self.key("ctrl+a")
        self.type(str(SECOND_VERTICAL_MM))
        self.key("ctrl+s")
        self.wait_for(f"the file to hold the {SECOND_VERTICAL_MM} mm typed",
                      lambda: check_saved_list(saved, missing_ok=True) == SECOND_VERTICAL_MM)
        self.step = "quit the second time"
        self.activate(editor)
        self.key("ctrl+q")
        self.wait_for_exit("the editor to quit")

    def choose_convert(self, editor, folder):
        """File > Convert Action Lists..., chosen by its keys (Alt+F, C), with the folder typed into
        the folder dialog; answers the dialog's window."""
        self.activate(editor)
        self.key("alt+f")
        self.key("c")
        dialog = self.window("the folder dialog", CONVERT_FOLDER_DIALOG_TITLE)
        self.activate(dialog)
        self.key("ctrl+a")
        self.type(folder)
        self.key("Return")
        return dialog

    def answer_summary(self, known):
        """Answers the conversion's summary with Return."""
        summary = self.conversion_summary(known)
        self.key("Return")
        self.wait_for("the summary to close", lambda: not self.shown(summary))

    def escape_lost(self, attempt, known):
        """Escape sent to stop a conversion came as its progress window closed and reached no
        window: the summary is still to be answered."""
        print(f"{time.monotonic() - self.started:5.1f} s  Escape came as the progress window closed "
              f"and reached no window (attempt {attempt})", flush=True)
        self.answer_summary(known)

    def conversion_summary(self, known):
        """The summary of a conversion, an alert titled with the program's name, once it is the
        active window. The progress window is never taken for it, whatever title it shows for a
        moment (a window not titled yet shows the program's name): a window seen with the
        progress window's title is passed over for good, and so is one that goes or takes another
        title before it is the active one."""
        passed = set(known)

        def candidate():
            for window in self.alerts(passed):
                title = self.title(window)
                if re.match(CONVERT_PROGRESS_TITLE, title):
                    passed.add(window)
                elif re.match(CONVERT_SUMMARY_TITLE, title):
                    return window
            return None

        def retitled(window):
            title = self.title(window)
            return title != "" and not re.match(CONVERT_SUMMARY_TITLE, title)

        while True:
            summary = self.wait_for("the summary of the conversion", candidate)
            if self.wait_for_either(lambda: self.active_window() == summary and not retitled(summary),
                                    lambda: not self.shown(summary) or retitled(summary)):
                return summary
            passed.add(summary)

    def convert_run(self, tree):
        """File > Convert Action Lists..., chosen by its keys, on the folder `tree` holding
        CONVERT_TREE: the folder typed into the folder dialog as the save dialog is answered; the
        summary must come up once the conversion is done; the lists that would lose something stay
        byte for byte and the others are in the current form with all they held."""
        for relative, text, _ in CONVERT_TREE:
            os.makedirs(os.path.dirname(os.path.join(tree, relative)), exist_ok=True)
            with open(os.path.join(tree, relative), "w", encoding="utf-8") as f:
                f.write(text)
        self.step = "start for the conversion"
        editor = self.start_untitled("editor-convert-run.log")
        self.step = "File > Convert Action Lists... by its keys"
        dialog = self.choose_convert(editor, tree)
        self.step = "the conversion's summary"
        summary = self.conversion_summary({editor, dialog})
        self.screenshot("session-convert-summary.png")
        self.step = "the converted tree on disk"
        for relative, text, rewritten in CONVERT_TREE:
            with open(os.path.join(tree, relative), "rb") as f:
                now = f.read()
            if rewritten is None and now != text.encode("utf-8"):
                raise SessionFailed(f"the conversion changed {relative}, which it cannot rewrite without loss")
            if rewritten is not None:
                labels, kept = rewritten
                root = ElementTree.fromstring(now)
                steps = root.findall("pws.activity")
                if (root.get("Version") != "1.0" or [step.get("Version") for step in steps] != ["2.0"] * len(labels)
                        or [step.get("Label") for step in steps] != labels):
                    raise SessionFailed(f"the conversion did not rewrite {relative} in the current form: {now!r}")
                # The rewritten list is indented: whitespace between elements is no content.
                packed = re.sub(rb">\s+<", b"><", now)
                lost = [part for part in kept if part.encode("utf-8") not in packed]
                if lost:
                    raise SessionFailed(f"the conversion of {relative} lost {lost}: {now!r}")
        self.step = "answer the summary and quit"
        self.key("Return")
        self.wait_for("the summary to close", lambda: not self.shown(summary))
        self.activate(editor)
        self.key("ctrl+q")
        self.wait_for_exit("the editor to quit")

    def modal_keys_run(self, not_a_list):
        """With the Import dialog up, the keys of the other windows' commands (Ctrl+N, Ctrl+O,
        Ctrl+I, Ctrl+,) open nothing and the dialog stays the active window; a file that is no
        list, chosen then, ends the dialog with the alert alone, every key before it handled by
        then. With the dialog up again, a new window and File > Convert Action Lists... by their
        keys open nothing either; Escape closes the dialog, and Ctrl+Q ends the program."""
        with open(not_a_list, "w", encoding="utf-8") as f:
            f.write("not a list\n")
        self.step = "start for the keys under the Import dialog"
        editor = self.start_untitled("editor-modal-keys-run.log")

        def import_dialog():
            self.activate(editor)
            self.key("ctrl+i")
            dialog = self.window("the Import dialog", IMPORT_DIALOG_TITLE)
            self.wait_for("the Import dialog to be the active window", lambda: self.active_window() == dialog)
            return dialog

        def only(windows, active, what):
            shown = set(self.editor_windows())
            if shown != set(windows) or self.active_window() != active:
                titles = sorted(self.title(w) for w in shown)
                raise SessionFailed(f"{what}: the windows are {titles}, the active one "
                                    f"\"{self.title(self.active_window() or 0)}\"")

        self.step = "Ctrl+N, Ctrl+O, Ctrl+I and Ctrl+, with the Import dialog up"
        dialog = import_dialog()
        for keys in ("ctrl+n", "ctrl+o", "ctrl+i", "ctrl+comma"):
            self.key(keys)
        only({editor, dialog}, dialog, "the keys under the Import dialog opened a window")
        self.step = "a file that is no list chosen in the Import dialog"
        self.key("ctrl+a")
        self.type(not_a_list)
        self.key("Return")
        # The alert is taken once it is the active window: a window seen a moment before under
        # the program's name may be another (one not titled yet) or go again.
        self.wait_for("the Import dialog to close", lambda: not self.shown(dialog))
        alert = self.new_window_after({editor, dialog}, "the alert that the file cannot be imported",
                                      CONVERT_SUMMARY_TITLE)
        only({editor, alert}, alert, "after the keys under the Import dialog")
        self.key("Return")
        self.wait_for("the alert to close", lambda: not self.shown(alert))

        self.step = "a new window and Convert by their keys under the Import dialog, then Escape"
        dialog = import_dialog()
        self.key("ctrl+n")
        self.key("alt+f")
        self.key("c")
        # Where the keys opened nothing, the "c" went into the dialog's name field.
        self.key("BackSpace")
        self.key("Escape")
        self.wait_for("Escape to close the Import dialog", lambda: not self.shown(dialog))
        only({editor}, self.active_window(), "after Escape in the Import dialog")
        self.step = "Ctrl+Q once no dialog is up"
        self.activate(editor)
        self.key("ctrl+q")
        self.wait_for_exit("Ctrl+Q to end the program")

    def modal_sheets_run(self, saved):
        """Keys under the sheets of a step's pane, with a popup of the sheet open: in a Rule-Based
        Trapping step, Add Rule's rule editor with its row popup open, where Ctrl+Q and Ctrl+N do
        nothing; Escape closes the popup, Escape again cancels the rule editor. In a PDF Output
        step, Marks... with "Version number" ticked and the Options tab's Box popup open, Ctrl+Q
        does nothing; Escape closes the popup, OK the marks, and Ctrl+S saves the list with the
        tick; Ctrl+Q ends the program."""
        # Where the operator clicks (x, y inside the windows): Rule-Based Trapping's Add Rule
        # button and the rule editor's popup on its rule's row; PDF Output's Marks... button and,
        # in the marks, Version number's box, the Options tab, its Box popup and OK.
        add_rule_button = (755, 522)
        rule_row_popup = (93, 67)
        marks_button = (767, 540)
        version_number_box = (48, 122)
        options_tab = (121, 39)
        box_popup = (138, 245)
        marks_ok_button = (143, 440)

        def version_number_stored():
            """The stored Version number tick of the PDF Output step's marks, or None."""
            return stored_preference(saved, "Key", "Mver")

        with self.own_home("home-modal-sheets"):
            self.step = "start for the keys under the sheets"
            editor = self.start_untitled("editor-modal-sheets-run.log")
            self.activate(editor)
            self.add_step(editor, "Rule-Based Trapping")

            def sheet(button, what):
                self.step = f"open {what}"
                self.activate(editor)
                known = set(self.editor_windows())
                self.click(editor, button)
                return self.new_window_after(known, what)

            def open_popup(window, at, what):
                before = self.region(window, (at[0] - 40, at[1] + 12, 160, 60))
                self.click(window, at)
                # The list shows below or over the popup.
                self.wait_for(f"{what}'s list to open", lambda: set(self.editor_windows()) - {editor, window} or
                              self.region(window, (at[0] - 40, at[1] + 12, 160, 60)) != before)

            def still(windows, what):
                if self.editor.poll() is not None:
                    raise SessionFailed(f"{what} ended the program (exit code {self.editor.returncode})")
                shown = set(self.editor_windows())
                if shown != set(windows):
                    titles = sorted(self.title(w) for w in shown)
                    raise SessionFailed(f"{what}: the windows are {titles}")

            rules = sheet(add_rule_button, "the rule editor")
            open_popup(rules, rule_row_popup, "the rule's popup")
            self.screenshot("session-rule-editor-popup.png")
            self.step = "Ctrl+Q and Ctrl+N with the rule editor's popup open"
            self.key("ctrl+q")
            self.key("ctrl+n")
            self.key("Escape")
            self.wait_for("Escape to close the popup and leave the rule editor active",
                          lambda: set(self.editor_windows()) == {editor, rules} and self.active_window() == rules)
            still({editor, rules}, "Ctrl+Q or Ctrl+N under the rule editor")
            self.key("Escape")
            self.wait_for("Escape to cancel the rule editor", lambda: not self.shown(rules))
            still({editor}, "Ctrl+Q or Ctrl+N under the rule editor")

            self.add_step(editor, "PDF Output")
            marks = sheet(marks_button, "the marks")
            self.step = "tick Version number and open the Options tab's Box popup"
            ticked = self.region(marks, (version_number_box[0] - 10, version_number_box[1] - 10, 20, 20))
            self.click(marks, version_number_box)
            self.wait_for_change("Version number to show its tick", marks,
                                 (version_number_box[0] - 10, version_number_box[1] - 10, 20, 20), ticked)
            page = (0, box_popup[1] - 15, 400, 30)
            before = self.region(marks, page)
            self.click(marks, options_tab)
            self.wait_for_change("the Options tab to show", marks, page, before)
            open_popup(marks, box_popup, "the Box popup")
            self.screenshot("session-marks-box-popup.png")
            self.step = "Ctrl+Q with the marks' Box popup open"
            self.key("ctrl+q")
            self.key("Escape")
            self.wait_for("Escape to close the popup and leave the marks active",
                          lambda: set(self.editor_windows()) == {editor, marks} and self.active_window() == marks)
            still({editor, marks}, "Ctrl+Q under the marks")
            self.ok_marks_and_save(editor, marks, marks_ok_button, saved)
            self.wait_for("the saved list to hold the Version number's tick",
                          lambda: version_number_stored() == "1")
            self.activate(editor)
            self.key("ctrl+q")
            self.wait_for_exit("Ctrl+Q to end the program")

    def ok_marks_and_save(self, editor, marks, ok_button, saved, others=()):
        """OK closes the marks; Ctrl+S saves the new list to `saved` through the save dialog."""
        self.step = "OK the marks and save the list with Ctrl+S"
        self.click(marks, ok_button)
        self.wait_for("OK to close the marks", lambda: not self.shown(marks))
        self.activate(editor)
        self.key("ctrl+s")
        self.save_through_dialog(editor, saved, others)

    def open_marks_and_tick(self, editor):
        """Opens PDF Output's Marks... of the editor's shown step and ticks "Version number";
        answers the marks."""
        self.step = "open the marks and tick Version number"
        known = set(self.editor_windows())
        self.click(editor, MARKS_BUTTON)
        marks = self.new_window_after(known, "the marks")
        box = (VERSION_NUMBER_BOX[0] - 10, VERSION_NUMBER_BOX[1] - 10, 20, 20)
        unticked = self.region(marks, box)
        self.click(marks, VERSION_NUMBER_BOX)
        self.wait_for_change("Version number to show its tick", marks, box, unticked)
        return marks

    def quit_beside_sheet_run(self, saved):
        """A quit from another window stops at a sheet's unanswered work: PDF Output's Marks...
        with "Version number" ticked, Ctrl+Q in the preferences (which stand beside the editor
        at first start) must leave every window up and bring the marks in front; OK and Ctrl+S
        then save the tick, and Ctrl+Q ends the program."""
        with self.own_home("home-quit-beside-sheet"):
            self.step = "start with the preferences beside the editor"
            self.start_editor([], "editor-quit-beside-sheet-run.log")
            editor = self.started_window("the untitled editor window", r"^Action List: ")
            preferences = self.window("the preferences window", PREFERENCES_TITLE)
            self.activate(editor)
            self.add_step(editor, "PDF Output")
            marks = self.open_marks_and_tick(editor)
            self.step = "Ctrl+Q in the preferences with the marks up"
            self.activate(preferences)
            self.key("ctrl+q")
            self.wait_for("the marks to come in front", lambda: self.active_window() == marks)
            if self.editor.poll() is not None:
                raise SessionFailed(f"Ctrl+Q ended the program (exit code {self.editor.returncode})")
            shown = set(self.editor_windows())
            if shown != {editor, preferences, marks}:
                raise SessionFailed(f"Ctrl+Q in the preferences left the windows {sorted(self.title(w) for w in shown)}")
            self.ok_marks_and_save(editor, marks, MARKS_OK_BUTTON, saved, {preferences})
            self.wait_for("the saved list to hold the Version number's tick", lambda: os.path.isfile(saved) and re.search(
                r'<Preference Key="Mver"[^>]*>\s*<Value>1</Value>', open(saved, encoding="utf-8").read()))
            self.activate(editor)
            self.key("ctrl+q")
            self.wait_for_exit("Ctrl+Q to end the program")

    def sheet_beside_windows_run(self, list_a, list_b):
        """A sheet holds only its own window: with PDF Output's Marks... up on list A and
        "Version number" ticked, Ctrl+N in the preferences opens a new list's window, which takes
        the keyboard, and Ctrl+W closes it; Ctrl+S in a changed list B writes B. The marks stay up
        as they were, behind; OK and Ctrl+S on A then save the tick, and Ctrl+Q ends the
        program."""
        def steps_in(path):
            try:
                return len(ElementTree.parse(path).getroot().findall("pws.activity"))
            except (OSError, ElementTree.ParseError):
                return None

        with self.own_home("home-sheet-beside-windows"):
            self.step = "start with the preferences beside list B and save B"
            self.start_editor([], "editor-sheet-beside-windows-run.log")
            list_b_window = self.started_window("the untitled editor window", r"^Action List: ")
            preferences = self.window("the preferences window", PREFERENCES_TITLE)
            self.activate(list_b_window)
            self.add_step(list_b_window, "Rule-Based Trapping")
            self.step = "save list B with Ctrl+S"
            self.key("ctrl+s")
            self.save_through_dialog(list_b_window, list_b, {preferences})
            self.wait_for("list B to be written with its step", lambda: steps_in(list_b) == 1)
            self.step = "Ctrl+N in list B for list A"
            known = set(self.editor_windows())
            self.key("ctrl+n")
            list_a_window = self.new_window_after(known, "list A's window", r"^Action List: ")
            self.add_step(list_a_window, "PDF Output")
            marks = self.open_marks_and_tick(list_a_window)
            beside = {list_a_window, list_b_window, preferences, marks}

            def marks_kept(what):
                if self.editor.poll() is not None:
                    raise SessionFailed(f"{what} ended the program (exit code {self.editor.returncode})")
                if self.active_window() == marks:
                    raise SessionFailed(f"{what} gave the marks the keyboard")
                if not self.shown(marks):
                    raise SessionFailed(f"{what} closed the marks")

            self.step = "Ctrl+N in the preferences with the marks up"
            self.activate(preferences)
            self.key("ctrl+n")
            new_list = self.new_window_after(beside, "the new list's window", r"^Action List: ")
            marks_kept("Ctrl+N in the preferences")
            self.step = "Ctrl+W in the new list's window"
            self.key("ctrl+w")
            self.wait_for("Ctrl+W to close the new list's window and leave the others",
                          lambda: set(self.editor_windows()) == beside)
            marks_kept("Ctrl+W in the new list's window")
            self.step = "change list B and save it with Ctrl+S"
            self.activate(list_b_window)
            self.add_step(list_b_window, "PDF Output")
            self.key("ctrl+s")
            self.wait_for("Ctrl+S to write list B with its new step", lambda: steps_in(list_b) == 2)
            marks_kept("Ctrl+S in list B")
            if set(self.editor_windows()) != beside:
                raise SessionFailed(f"Ctrl+S in list B left the windows {sorted(self.title(w) for w in self.editor_windows())}")
            # The tick the marks kept shows in the file A is saved to.
            self.activate(marks)
            self.ok_marks_and_save(list_a_window, marks, MARKS_OK_BUTTON, list_a, {preferences, list_b_window})
            self.wait_for("list A to hold the Version number's tick",
                          lambda: stored_preference(list_a, "Key", "Mver") == "1")
            self.activate(list_a_window)
            self.key("ctrl+q")
            self.wait_for_exit("Ctrl+Q to end the program")

    def open_document_large(self, what, log):
        """Starts the editor, adds an Open Document step to its new list and makes the window
        EDITOR_LARGE at the screen's top left, so that the pane shows its buttons and lists."""
        self.step = "start for " + what
        self.start_editor([], log)
        editor = self.started_window("the untitled editor window", r"^Action List: ")
        self.close_start_up_preferences()
        self.activate(editor)
        self.add_step(editor, "Open Document")
        self.xdotool("windowmove", "--sync", str(editor), "0", "0")
        self.xdotool("windowsize", "--sync", str(editor), *(str(v) for v in EDITOR_LARGE))
        self.wait_for("the editor window to take its new size",
                      lambda: self.geometry(editor)[2:] == EDITOR_LARGE)
        return editor

    def color_management_run(self, saved):
        """A value set in a dialog whose controls have no parameter link: in an Open Document step
        of a saved list, "Color management...", "Enable color management" ticked and OK. The title
        must take the changed mark and Ctrl+S must write the tick."""

        def stored():
            """The stored EnableColorManagement of the list's Open Document step, or None."""
            return stored_preference(saved, "Name", "EnableColorManagement")

        with self.own_home("home-color-management"):
            editor = self.open_document_large("the colour management", "editor-color-management-run.log")
            self.step = "save the list with the step as added"
            self.key("ctrl+s")
            self.save_through_dialog(editor, saved)
            self.wait_for("the list saved without colour management", lambda: stored() == "0")
            self.wait_for("the title to lose the changed mark", lambda: "*" not in self.title(editor))
            self.step = "tick Enable color management and answer OK"
            self.activate(editor)
            known = set(self.editor_windows())
            self.click(editor, OPEN_DOCUMENT_COLOR_BUTTON)
            dialog = self.new_window_after(known, "the colour management dialog")
            box = (COLOR_ENABLE_BOX[0] - 10, COLOR_ENABLE_BOX[1] - 10, 20, 20)
            before = self.region(dialog, box)
            self.click(dialog, COLOR_ENABLE_BOX)
            self.wait_for_change("the box to show its tick", dialog, box, before)
            self.click(dialog, COLOR_OK_BUTTON)
            self.wait_for("OK to close the dialog", lambda: not self.shown(dialog))
            self.wait_for("the title to show the changed mark", lambda: "*" in self.title(editor))
            self.screenshot("session-color-management.png")
            self.step = "save with Ctrl+S"
            self.activate(editor)
            self.key("ctrl+s")
            self.wait_for("the saved list to hold colour management enabled", lambda: stored() == "1")
            self.key("ctrl+q")
            self.wait_for_exit("Ctrl+Q to end the program")

    def folder_mapping_tab_run(self, saved):
        """Tab between a list's cells: in an Open Document step's folder mapping, "+", a double
        click on the new row's "On client" cell, "/Vol/Two", Tab, "smbtwo" and Return. Ctrl+S must
        write the row with both folders."""
        # In the editor window made EDITOR_LARGE at the screen's top left: the folder mapping's
        # "+" and the first row's "On client" cell (x, y).
        add_button = (832, 468)
        first_client_cell = (875, 318)

        def folders():
            """The texts stored in the list's folder mapping, or None while it cannot be read."""
            try:
                root = ElementTree.parse(saved).getroot()
            except (ElementTree.ParseError, OSError):
                return None
            for preference in root.iter("Preference"):
                if preference.get("Key") == "Pmap":
                    return [value.text for value in preference.iter("Value") if value.text]
            return None

        with self.own_home("home-folder-mapping"):
            editor = self.open_document_large("the folder mapping", "editor-folder-mapping-run.log")
            self.step = "add a folder mapping and type its two folders with Tab between them"
            row = (first_client_cell[0] - 40, first_client_cell[1] - 8, 300, 16)
            before = self.region(editor, row)
            self.click(editor, add_button)
            self.wait_for_change("the new row to show", editor, row, before)
            self.click(editor, first_client_cell, repeat=2)
            self.key("ctrl+a")
            self.type("/Vol/Two")
            self.key("Tab")
            self.type("smbtwo")
            self.key("Return")
            self.screenshot("session-folder-mapping.png")
            self.step = "save the list with Ctrl+S"
            self.key("ctrl+s")
            self.save_through_dialog(editor, saved)
            self.wait_for("the saved list to hold both folders of the row",
                          lambda: sorted(folders() or []) == ["/Vol/Two", "smbtwo"])
            self.activate(editor)
            self.key("ctrl+q")
            self.wait_for_exit("Ctrl+Q to end the program")

    def convert_stop_run(self, folder):
        """File > Convert Action Lists... on a folder of large lists, stopped while the first list
        is converted: Escape once the progress window shows; the summary comes, a list is left as it
        was and any list converted before the key arrived is whole. Then the same stopped by
        SIGTERM, as a desktop's log-out sends it: the editor ends with exit code 0, again with a
        list untouched and none damaged."""
        os.makedirs(folder)
        kinds = ("Trnf", "SRFu")
        text = ('<?xml version="1.0" encoding="UTF-8"?>\n<pws.activities>'
                + "".join(f'<pws.activity Key="{kinds[i % 2]}" Label="step {i + 1}"/>'
                          for i in range(STOPPED_LIST_STEPS))
                + "</pws.activities>\n").encode("utf-8")
        for name in LARGE_LISTS:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(text)
        self.step = "start for the stopped conversion"
        editor = self.start_untitled("editor-convert-stop-run.log")

        def convert():
            dialog = self.choose_convert(editor, folder)
            progress = self.window("the progress window", CONVERT_PROGRESS_TITLE)
            self.wait_for("the progress window to be active", lambda: self.active_window() == progress)
            return dialog, progress

        def untouched(what):
            # A list converted before the stop arrived (a busy machine may deliver the key after
            # the first list is done) must be whole; the last is never reached.
            kept = []
            for name in LARGE_LISTS:
                with open(os.path.join(folder, name), "rb") as f:
                    if f.read() == text:
                        kept.append(name)
                        continue
                self.whole_list_check(os.path.join(folder, name), STOPPED_LIST_STEPS, what)
            if not kept:
                raise SessionFailed(f"{what} did not stop: every list was converted")

        for attempt in range(1, STOP_ATTEMPTS + 1):
            self.step = ("convert the large lists and press Escape during the first"
                         + (f" (attempt {attempt})" if attempt > 1 else ""))
            dialog, progress = convert()
            # The key goes at once: a screenshot first let a busy machine finish the lists before it.
            sent = time.monotonic()
            self.key("Escape")
            got = self.window_that_got("Esc", sent, sent_to=progress)
            if got is not None and re.match(CONVERT_PROGRESS_TITLE, got):
                break
            # Every list was written before the key arrived, which answered the summary or was
            # lost as the progress window closed.
            for name in LARGE_LISTS:
                self.whole_list_check(os.path.join(folder, name), STOPPED_LIST_STEPS,
                                      "the conversion that ended before Escape arrived")
            if got is None:
                self.escape_lost(attempt, {editor, dialog, progress})
            for name in LARGE_LISTS:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(text)
        else:
            raise SessionFailed(f"every large list was converted before Escape arrived, {STOP_ATTEMPTS} times")
        self.screenshot("session-convert-progress.png")
        summary = self.conversion_summary({editor, dialog, progress})
        untouched("the conversion stopped by Escape")
        self.key("Return")
        self.wait_for("the summary to close", lambda: not self.shown(summary))
        self.step = "convert the large lists again and end the editor with SIGTERM during the first"
        convert()
        os.kill(self.editor.pid, signal.SIGTERM)
        self.wait_for_exit("the editor to end after SIGTERM")
        untouched("the conversion stopped by SIGTERM")

    def convert_kept_and_stopping_run(self, folder):
        """File > Convert Action Lists... on a folder holding a list with a comment before its root,
        one with a step of version 3.0 and one of version 1.1: the first is converted with its
        comment, the others left byte for byte. A small list of the large list's steps is
        converted with them, which tells what a step's new text comes to. Then a folder whose
        first list is large: Escape once a third of its new text is written, and the progress
        window says that the conversion stops, or has closed; every list stays as it was and no
        temporary file is left."""
        mixed = os.path.join(folder, "mixed")
        large = os.path.join(folder, "large")
        os.makedirs(mixed)
        os.makedirs(large)

        def bare_steps(count):
            return ('<?xml version="1.0" encoding="UTF-8"?>\n<pws.activities>'
                    + "".join(f'<pws.activity Key="{("Trnf", "SRFu")[i % 2]}" Label="step {i + 1}"/>'
                              for i in range(count))
                    + "</pws.activities>\n").encode("utf-8")

        sample = bare_steps(1000)
        for name, text in (("comment.pal", COMMENT_LIST.encode("utf-8")),
                           ("version 3.pal", VERSION_3_LIST.encode("utf-8")),
                           ("list version 1.1.pal", LIST_VERSION_1_1.encode("utf-8")), ("sample.pal", sample)):
            with open(os.path.join(mixed, name), "wb") as f:
                f.write(text)
        big = bare_steps(5 * LARGE_LIST_STEPS)
        with open(os.path.join(large, "large.pal"), "wb") as f:
            f.write(big)
        self.step = "start for the conversions kept and stopped"
        editor = self.start_untitled("editor-convert-kept-run.log")

        self.step = "convert the lists with a comment, with a step of version 3.0 and of version 1.1"
        dialog = self.choose_convert(editor, mixed)
        summary = self.conversion_summary({editor, dialog})
        self.screenshot("session-convert-kept.png")
        comment_list_check(os.path.join(mixed, "comment.pal"))
        version_list_check(os.path.join(mixed, "version 3.pal"))
        version_list_check(os.path.join(mixed, "list version 1.1.pal"), LIST_VERSION_1_1)
        # The large list's new text, from what the sample of the same steps came to.
        converted = os.path.getsize(os.path.join(mixed, "sample.pal"))
        if converted <= len(sample):
            raise SessionFailed("the sample list of bare steps was not converted")
        expected = len(big) * converted / len(sample)
        self.key("Return")
        self.wait_for("the summary to close", lambda: not self.shown(summary))

        def temporary():
            return [name for name in os.listdir(large) if name.startswith(".large.pal.")]

        def written():
            size = 0
            for name in temporary():
                try:
                    size += os.path.getsize(os.path.join(large, name))
                except FileNotFoundError:
                    pass
            return size

        # On a busy machine the whole list can be written before the session sees a third of it,
        # or the rest of it, and the summary come up, before Escape arrives; the key then answers
        # the summary. The key log tells which window got it, and the conversion is then tried
        # again on the list as it was.
        for attempt in range(1, STOP_ATTEMPTS + 1):
            self.step = ("convert the large list and press Escape once a third of its new text is written"
                         + (f" (attempt {attempt})" if attempt > 1 else ""))
            dialog = self.choose_convert(editor, large)
            progress = self.window("the progress window", CONVERT_PROGRESS_TITLE)
            self.wait_for("the progress window to be active", lambda: self.active_window() == progress)
            # The window's status line as it reads while the list is written, taken before: once a
            # third is written, Escape goes at once, before the rest of the list can be.
            _, _, width, _ = self.geometry(progress)
            status = (0, 0, width, 40)
            before = self.region(progress, status)
            if self.wait_for("a third of the large list's new text to be written, or the progress window to close",
                             lambda: "third" if written() >= expected / 3 else
                             "gone" if not self.shown(progress) else None) != "third":
                self.whole_list_check(os.path.join(large, "large.pal"), 5 * LARGE_LIST_STEPS,
                                      "the conversion that ended before a third of it was seen")
                self.answer_summary({editor, dialog, progress})
                with open(os.path.join(large, "large.pal"), "wb") as f:
                    f.write(big)
                print(f"{time.monotonic() - self.started:5.1f} s  the large list was converted whole before a "
                      f"third of it was seen (attempt {attempt})", flush=True)
                continue
            sent = time.monotonic()
            self.key("Escape")
            got = self.window_that_got("Esc", sent, sent_to=progress)
            if got is None or not re.match(CONVERT_PROGRESS_TITLE, got):
                self.whole_list_check(os.path.join(large, "large.pal"), 5 * LARGE_LIST_STEPS,
                                      "the conversion that ended before Escape arrived")
                if got is None:
                    self.escape_lost(attempt, {editor, dialog, progress})
                with open(os.path.join(large, "large.pal"), "wb") as f:
                    f.write(big)
                continue
            break
        else:
            raise SessionFailed(f"the large list was converted whole before Escape could stop it, {STOP_ATTEMPTS} times")
        # The window says so at once and closes once the work has stopped; gone already, it
        # cannot be read any more.
        def told():
            try:
                return "said" if self.region(progress, status) != before else None
            except SessionFailed:  # gone while it was read
                return None

        said = self.wait_for("the progress window to say that the conversion stops, or to close",
                             lambda: "gone" if not self.shown(progress) else told())
        if said == "said":
            self.screenshot("session-convert-stopping.png")
        summary = self.conversion_summary({editor, dialog, progress})
        with open(os.path.join(large, "large.pal"), "rb") as f:
            if f.read() != big:
                raise SessionFailed("the conversion stopped by Escape changed the large list")
        self.wait_for("the new file of the stopped conversion to go", lambda: not temporary())
        self.key("Return")
        self.wait_for("the summary to close", lambda: not self.shown(summary))
        self.activate(editor)
        self.key("ctrl+q")
        self.wait_for_exit("the editor to quit after the conversions")

    def refused_cell_run(self, saved):
        """A list cell refuses a number it cannot take: "2l5" typed as the first paper's width of
        a Fit to Paper step added to a new list, then Ctrl+S at once. The status line must say
        why, and the save must not start (a new list would ask for its file); the width typed
        next is the one saved."""
        with self.own_home("home-refused-cell"):
            self.step = "start for the refused cell"
            editor = self.start_untitled("editor-refused-cell-run.log")
            self.refuse_in_cell(editor, saved)

    def refuse_in_cell(self, editor, saved):
        """The operator's part of refused_cell_run, in the new list's window."""
        self.activate(editor)
        self.add_step(editor, "Fit to Paper")
        self.step = "type 2l5 as the first paper's width and press Ctrl+S"
        _, _, width, height = self.geometry(editor)
        line = (0, height - STATUS_LINE_HEIGHT, width, STATUS_LINE_HEIGHT)
        said = self.region(editor, line)
        self.click(editor, FIT_TO_PAPER_FIRST_WIDTH)
        self.key("ctrl+a")
        self.type("2l5")
        # As a busy machine once sent it: a repeated S would type over the refused text, and its
        # typing take the refusal off the status line again.
        sent = time.monotonic()
        self.key_released_late("ctrl", "s")
        self.key_arrived_as_sent(sent, "S", "Ctrl")
        self.wait_for_change("the status line to say why the width is refused", editor, line, said)
        self.screenshot("session-refused-cell.png")
        # A tooltip over the cell is a window of the program too: only a dialog counts.
        dialogs = [w for w in self.windows_with("_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG")
                   if w != editor]
        if dialogs:
            titles = [self.title(w) for w in dialogs]
            raise SessionFailed(f"the save went on with the refused width: its dialog came up ({titles})")
        self.step = "type a width the cell takes and save"
        self.key("ctrl+a")
        self.type("300")
        self.key("ctrl+s")
        self.save_through_dialog(editor, saved)
        # 300 mm in internal units, 72000 an inch.
        self.wait_for("the saved list to hold the 300 mm typed", lambda: os.path.isfile(saved) and
                      round(300 * 72000 / 25.4) == paper_width(saved))
        self.activate(editor)
        self.key("ctrl+q")
        self.wait_for_exit("the editor to quit")

    def list_tab_run(self, saved):
        """A list reached by Tab takes the next key in a cell: in a Fit to Paper step added to a
        new list, a click on "Rotate to fit", Tab, "ZZZ", Tab, "211" and Return. The list opens
        its first row's name for the key after the Tab, so the saved list holds "ZZZ" as the
        first paper's name and 211 mm as its width, not each value one cell late."""
        with self.own_home("home-list-tab"):
            self.step = "start for the list reached by Tab"
            editor = self.start_untitled("editor-list-tab-run.log")
            self.activate(editor)
            self.add_step(editor, "Fit to Paper")
            self.step = "click \"Rotate to fit\", Tab into the paper list and type the first paper's name and width"
            self.click(editor, FIT_TO_PAPER_ROTATE_BOX)
            self.key("Tab")
            self.type("ZZZ")
            self.key("Tab")
            self.type("211")
            self.key("Return")
            self.screenshot("session-list-tab.png")
            self.step = "save the list with Ctrl+S"
            self.key("ctrl+s")
            self.save_through_dialog(editor, saved)

            def first_paper():
                papers = carried_papers(saved) if os.path.isfile(saved) else None
                return (papers[0][0], paper_width(saved)) if papers else None

            self.wait_for("the saved list to hold ZZZ and 211 mm as the first paper's name and width",
                          lambda: first_paper() == ("ZZZ", round(211 * 72000 / 25.4)))
            self.activate(editor)
            self.key("ctrl+q")
            self.wait_for_exit("the editor to quit")

    def flattening_ok_click_run(self, saved):
        """OK clicked as an operator clicks it, the button held down a moment, while the
        resolution for gradients of PostScript Output's flattening options holds "abc": the
        dialog must stay, and the key typed next must land in that field (a press that moved the
        dialog's layout let the release miss OK and left the keyboard nowhere)."""
        ps_output_flattening_button = (1111, 445)  # in the editor window of a home of its own
        gradient_resolution_field = (275, 57)  # in the flattening options
        ok_button = (299, 211)
        with self.own_home("home-flattening-ok"):
            self.step = "start for the flattening options"
            editor = self.start_untitled("editor-flattening-ok-run.log")
            self.activate(editor)
            self.add_step(editor, "PostScript Output")
            self.key("ctrl+s")
            self.save_through_dialog(editor, saved)
            self.wait_for("the title to lose the changed mark", lambda: "*" not in self.title(editor))
            self.step = "type abc as the resolution for gradients and click OK, held down"
            known = set(self.editor_windows())
            self.click(editor, ps_output_flattening_button)
            dialog = self.new_window_after(known, "the flattening options")
            height = self.geometry(dialog)[3]
            self.click(dialog, gradient_resolution_field)
            self.key("ctrl+a")
            self.type("abc")
            self.xdotool("mousemove", "--window", str(dialog), "--sync", *(str(v) for v in ok_button))
            self.xdotool("mousedown", "1")
            time.sleep(0.15)  # the operator's hold on the button, no wait for a condition
            self.xdotool("mouseup", "1")
            self.wait_for("the dialog to grow by the line that says why",
                          lambda: not self.shown(dialog) or self.geometry(dialog)[3] > height)
            if not self.shown(dialog):
                raise SessionFailed("OK closed the flattening options on the refused text")
            self.screenshot("session-flattening-ok.png")
            self.step = "type 7 and Return: the field takes it"
            self.type("7")
            self.key("Return")
            self.wait_for("Return to close the flattening options", lambda: not self.shown(dialog))
            self.wait_for("the title to show the changed mark of the 7 typed", lambda: "*" in self.title(editor))
            self.activate(editor)
            self.key("ctrl+s")
            self.wait_for("Ctrl+S to save the 7 typed", lambda: "*" not in self.title(editor))
            self.key("ctrl+q")
            self.wait_for_exit("the editor to quit")

    def removed_paper_run(self, path):
        """A paper removed from a Fit to Paper list in the form the program writes for a new step,
        whose papers each carry a localized name, an attribute of another program and a comment:
        the saved list holds the other papers with what each carried, and nothing of the one
        removed."""
        with self.own_home("home-removed-paper"):
            self.step = "write a Fit to Paper list whose papers carry parts of their own"
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(PAPER_LIST)
            self.start_editor([path], "editor-removed-paper-run.log")
            editor = self.started_window("the editor window of the paper list", r"^Action List: ")
            self.close_start_up_preferences()
            # The list opens on its step: the first paper's row is selected by a click beside
            # its name, then the pane's remove button pressed.
            self.step = "remove the first paper and save with Ctrl+S"
            self.activate(editor)
            self.click(editor, FIT_TO_PAPER_FIRST_ROW)
            self.click(editor, FIT_TO_PAPER_REMOVE)
            self.key("ctrl+s")
            kept = [("A3", "A3 local", "a3", " about A3 "), ("Letter", "Letter local", "letter", " about Letter ")]
            self.wait_for("the saved list to hold the other papers with what each carried",
                          lambda: carried_papers(path) == kept)
            self.screenshot("session-removed-paper.png")
            self.activate(editor)
            self.key("ctrl+q")
            self.wait_for_exit("the editor to quit")

    def browser_run(self, stand_in, server):
        """The folder browser against the workflow-server stand-in, reached from a PDF Output
        step's naming template: the job containers are listed with their names drawn."""
        self.step = "start the workflow-server stand-in"
        port = server.rsplit(":", 1)[1]
        log_path = os.path.join(self.artefacts, "stand-in.log")
        self.spawn([stand_in, "--port", port], self.env, "stand-in.log")
        self.wait_for("the stand-in to listen", lambda: b"listening on" in open(log_path, "rb").read())
        with self.own_home("home-browser"):
            self.browse_containers(server)

    @contextlib.contextmanager
    def own_home(self, name):
        """A home of its own while the block runs, so that the editor window has its first size
        and layout, where the buttons and fields lie as measured."""
        saved_home, saved_env = self.home, self.env
        self.home = os.path.join(self.root, name)
        os.makedirs(self.home, mode=0o700)
        self.env = dict(saved_env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        try:
            yield
        finally:
            self.home, self.env = saved_home, saved_env

    def browse_containers(self, server):
        self.step = "start the editor and name the stand-in in the preferences"
        self.start_editor([], "editor-browser-run.log")
        editor = self.started_window("the untitled editor window", r"^Action List: ")
        preferences = self.window("the preferences window", PREFERENCES_TITLE)
        self.name_server(editor, preferences, server)
        self.activate(editor)
        self.add_step(editor, "PDF Output")
        self.step = "open the naming template with the PDF Output's button"
        known = set(self.editor_windows())
        self.click(editor, PDF_OUTPUT_TEMPLATE_BUTTON)
        template = self.new_window_after(known, "the naming template")
        self.step = "open the folder browser from the naming template"
        self.activate(template)
        self.click(template, TEMPLATE_FOLDER_BUTTON)
        browser = self.window("the folder browser", BROWSER_TITLE)
        self.step = "the folder browser draws the job containers' names"
        x, width = BROWSER_ROW_TEXT
        top, height = BROWSER_ROWS
        # A row without its edges, which may lie a pixel off.
        container = (x, top + height + 2, width, height - 4)
        empty = (x, top + 3 * height + 2, width, height - 4)

        def pixels(rect):
            data = self.region(browser, rect)
            return {data[i:i + 4] for i in range(0, len(data), 4)}

        # The container's row has ink in its text part, where the empty row has none.
        self.wait_for("the second container's name drawn in its row",
                      lambda: len(pixels(container)) > 1 and len(pixels(empty)) == 1 and
                      self.region(browser, container) != self.region(browser, empty))
        self.screenshot("session-browser.png")
        self.step = "close the folder browser and the naming template"
        self.key("Escape")
        self.wait_for("the folder browser to close", lambda: not self.shown(browser))
        self.activate(template)
        self.key("Escape")
        self.wait_for("the naming template to close", lambda: not self.shown(template))
        # The list is not saved: the run ends without the question.
        os.killpg(self.editor.pid, signal.SIGKILL)
        self.editor.wait()


def check_saved_list(saved, missing_ok=False):
    """The saved list holds the three steps in the order added, with the typed values; answers
    the transform's vertical distance in millimetres (one of those typed). With `missing_ok` a
    file that cannot be read (being written) answers None."""
    try:
        root = ElementTree.parse(saved).getroot()
    except (OSError, ElementTree.ParseError) as error:
        if missing_ok:
            return None
        raise SessionFailed(f"the saved file cannot be read: {error}")
    steps = root.findall("pws.activity")
    keys = [step.get("Key") for step in steps]
    if keys != [key for _, key in STEPS]:
        raise SessionFailed(f"the saved file holds the steps {keys}, not {[key for _, key in STEPS]}")

    def value(step, key):
        for preference in step.findall("Preference"):
            if preference.get("Key", "").strip() == key:
                return preference.findtext("Value")
        raise SessionFailed(f"the saved step {step.get('Key')} has no parameter {key!r}")

    units_per_mm = 72000 / 25.4

    def distance(key, typed):
        stored = float(value(steps[0], key))
        for typed_mm in typed:
            if abs(stored - typed_mm * units_per_mm) <= 0.01:
                return typed_mm
        raise SessionFailed(f"the transform's {key} is {stored / units_per_mm:g} mm, not one of the {typed} mm typed")

    vertical = distance("Dv", (FIRST_VERTICAL_MM, SECOND_VERTICAL_MM))
    distance("Dh", (7,))
    for key, typed in (("NCoV", "3"), ("NCoH", "2")):
        if value(steps[1], key) != typed:
            raise SessionFailed(f"the step and repeat's {key} is {value(steps[1], key)}, not the {typed} typed")
    return vertical


def paper_width(saved):
    """The first paper's width stored in the list's Fit to Paper step, or None while the file
    cannot be read (being written)."""
    try:
        root = ElementTree.parse(saved).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    for step in root.iter("pws.activity"):
        if step.get("Key") == "FitP":
            for element in step.iter():
                if element.get("Key", "").strip() == "Wdth" and element.findtext("Value"):
                    return int(float(element.findtext("Value")))
    return None


def carried_papers(saved):
    """Each paper of the list's Fit to Paper step with what it carries: (name, localized name,
    the other program's attribute, comment); None while the file cannot be read."""
    try:
        parser = ElementTree.XMLParser(target=ElementTree.TreeBuilder(insert_comments=True))
        root = ElementTree.parse(saved, parser).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    papers = []
    for step in root.iter("pws.activity"):
        for parameter in step.findall("Preference"):
            if parameter.get("Key") != "PapL":
                continue
            for item in parameter.findall("Preference"):
                name = next((field.findtext("Value") for field in item.findall("Preference")
                             if field.get("Key") == "pnam"), None)
                comments = [node.text for node in item if node.tag is ElementTree.Comment]
                papers.append((name, item.get("LocalizedName"), item.get("Zz"), "".join(comments)))
    return papers


def check_settings(home, server):
    """The typed server and user are in the settings the editor wrote at quit."""
    path = os.path.join(home, ".config", "PagoraActionListEditor", "Preferences.conf")
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as error:
        raise SessionFailed(f"the editor wrote no settings: {error}")
    for key, typed in (("ServerName", server), ("UserName", USER)):
        if f'text "{key}" "{typed}"' not in text:
            raise SessionFailed(f"the settings do not hold the typed {key} \"{typed}\"")


def free_port():
    """A loopback port that nothing listens on: the typed server is not reached, at once."""
    import socket
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def comment_list_check(path):
    """The list with a comment before its root: converted, with the comment kept."""
    with open(path, "rb") as f:
        now = f.read()
    if now == COMMENT_LIST.encode("utf-8") or b"<!-- night shift -->" not in now.split(b"<pws.activities")[0]:
        raise SessionFailed(f"the list with a comment before its root was not converted with it: {now!r}")


def version_list_check(path, text=VERSION_3_LIST):
    """A list of a newer version (a step's or its own): left byte for byte."""
    with open(path, "rb") as f:
        now = f.read()
    if now != text.encode("utf-8"):
        raise SessionFailed(f"the list of a newer version {os.path.basename(path)} was rewritten: {now!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built PagoraActionListEditor")
    parser.add_argument("--artefacts", required=True, help="folder for screenshots and logs")
    parser.add_argument("--stand-in", required=True, help="the built workflow-server-stand-in")
    options = parser.parse_args()
    os.makedirs(options.artefacts, exist_ok=True)
    session = Session(os.path.abspath(options.program), os.path.abspath(options.artefacts))
    saved = os.path.join(session.home, "Action Lists", "x session.pal")
    os.makedirs(os.path.dirname(saved))
    server = SERVER.format(port=free_port())

    def ended(number, _frame):
        # Killed at a time bound (a hang): the failure still names the step, the wait under way
        # and the windows up, and the X server and the program are ended.
        waiting = f" while waiting for {session.waiting}" if session.waiting else ""
        raise SessionFailed(f"ended by {signal.Signals(number).name}{waiting}{session.windows_seen()}")

    signal.signal(signal.SIGTERM, ended)
    try:
        session.start_x()
        session.failed_open_run(os.path.join(session.home, "Action Lists", "missing.pal"))
        session.first_run(saved, server)
        session.step = "read the saved file and the settings"
        if check_saved_list(saved) != FIRST_VERTICAL_MM:
            raise SessionFailed(f"the transform's vertical distance is not the {FIRST_VERTICAL_MM} mm typed")
        check_settings(session.home, server)
        session.second_run(saved)
        session.step = "read the file saved the second time"
        if check_saved_list(saved) != SECOND_VERTICAL_MM:
            raise SessionFailed(f"the transform's vertical distance is not the {SECOND_VERTICAL_MM} mm typed "
                                "before Ctrl+S")
        session.convert_stop_run(os.path.join(session.home, "Action Lists", "large"))
        session.convert_kept_and_stopping_run(os.path.join(session.home, "Action Lists", "kept"))
        session.convert_run(os.path.join(session.home, "Action Lists", "to convert"))
        session.refused_cell_run(os.path.join(session.home, "Action Lists", "papers.pal"))
        session.removed_paper_run(os.path.join(session.home, "Action Lists", "removed paper.pal"))
        session.list_tab_run(os.path.join(session.home, "Action Lists", "list tab.pal"))
        session.flattening_ok_click_run(os.path.join(session.home, "Action Lists", "flattening.pal"))
        session.modal_keys_run(os.path.join(session.home, "Action Lists", "not a list.hxml"))
        session.modal_sheets_run(os.path.join(session.home, "Action Lists", "marks.pal"))
        session.quit_beside_sheet_run(os.path.join(session.home, "Action Lists", "marks beside.pal"))
        session.sheet_beside_windows_run(os.path.join(session.home, "Action Lists", "list A.pal"),
                                         os.path.join(session.home, "Action Lists", "list B.pal"))
        session.color_management_run(os.path.join(session.home, "Action Lists", "color.pal"))
        session.folder_mapping_tab_run(os.path.join(session.home, "Action Lists", "folder mapping.pal"))
        session.browser_run(os.path.abspath(options.stand_in), server)
    except (SessionFailed, subprocess.TimeoutExpired) as failure:
        try:
            session.screenshot("session-failed.png")
        except (OSError, SessionFailed, struct.error):
            pass
        print(f"FAILED at \"{session.step}\": {failure}", file=sys.stderr)
        print(session.keys_of_step(), file=sys.stderr)
        print(f"screenshots and logs: {options.artefacts}", file=sys.stderr)
        return 1
    finally:
        session.stop_all()
        if os.path.isfile(saved):
            shutil.copy(saved, os.path.join(options.artefacts, "session.pal"))
        shutil.rmtree(session.root, ignore_errors=True)
    print(f"passed in {time.monotonic() - session.started:.1f} s; screenshots in {options.artefacts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
