"""End-to-end driver: the real build/kestovar in a private data folder under its own Xvfb.

A test makes a KestovarSession, optionally writes files into its folder, starts the program, drives
it with xdotool (keys, typing, clicks in canvas units), closes it through WM_DELETE_WINDOW as the
close button does, and then checks the files the program left behind.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

TITLE = "Kestovar \u2014 Character Menu"
CANVAS_W, CANVAS_H = 900, 600
TAB_NAMES = ("Stats", "Attributes", "Skills", "Classes", "Quests", "Guild", "Abilities", "Gear", "Enhancements",
             "Register")
SUBTAB_NAMES = ("Quests", "Story Quests", "Chain Quests", "Tree Quests")
HEADER = (14, 14, 28)  # the header's fill


def near(got, want, tolerance=6):
    """Whether two colours differ by at most `tolerance` summed over the channels (lines and text are
    blended by the software renderer)."""
    return sum(abs(a - b) for a, b in zip(got, want)) <= tolerance


def error_red(c):
    """Whether a colour is the error toast's red (over whatever the page is)."""
    return c[0] > c[1] + 60 and c[0] > c[2] + 60


def sidebar_tab(name):
    """The canvas point a test clicks to reach a tab's sidebar row: inside it, clear of its label."""
    return (96, 118 + 46 * TAB_NAMES.index(name) + 19)


def quest_subtab(name):
    """The canvas point of one of the Quests tab's sub-tabs."""
    return (200 + 166 * SUBTAB_NAMES.index(name) + 81, 175)


def poll(read, want, timeout, step=0.1):
    """Calls read() until what it returns is `want` (or, when `want` is a function, until it says yes
    to it) or `timeout` seconds have passed; returns what read() returned last."""
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = read()
        if want(got) if callable(want) else got == want:
            break
        time.sleep(step)
    return got


def _need(tool):
    path = shutil.which(tool)
    if not path:
        raise unittest.SkipTest(f"{tool} is not installed")
    return path


class Xvfb:
    """One private X server; the display number is picked by Xvfb itself.

    -noreset: without it the server resets whenever its last client leaves, and the program's first
    connection, made while a window search has just hung up, is dropped during the reset."""

    def __init__(self, width=1600, height=1000):
        _need("Xvfb")
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(w,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            num = f.readline().strip()
        if not num:
            self.proc.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + num

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class KestovarSession:
    def __init__(self, folders=("saves", "levels", "quests", "data")):
        self.bin = os.environ.get("KESTOVAR_BIN") or os.path.join(
            os.path.dirname(__file__), "..", "..", "build", "kestovar")
        self.wm_close = os.environ.get("KV_WM_CLOSE") or os.path.join(
            os.path.dirname(__file__), "..", "..", "build", "tests", "kv_wm_close")
        self.count_presents = os.environ.get("KV_COUNT_PRESENTS") or os.path.join(
            os.path.dirname(__file__), "..", "..", "build", "tests", "kv_count_presents")
        self.drop_file = os.environ.get("KV_DROP_FILE") or os.path.join(
            os.path.dirname(__file__), "..", "..", "build", "tests", "kv_drop_file")
        _need("xdotool")
        self.dir = tempfile.mkdtemp(prefix="kv-e2e.")
        self.state = self.dir + ".state"
        for d in folders:
            os.makedirs(os.path.join(self.dir, d), exist_ok=True)
        self.x = None
        self.proc = None
        self.wid = None
        self.log = None

    # -- files -------------------------------------------------------------------------------
    def path(self, rel):
        return os.path.join(self.dir, rel)

    def write(self, rel, text):
        with open(self.path(rel), "w", newline="") as f:
            f.write(text)

    def read(self, rel):
        with open(self.path(rel), newline="") as f:
            return f.read()

    def exists(self, rel):
        return os.path.exists(self.path(rel))

    def own_log(self, timeout=10):
        """This machine's change log, saves/history-<device id>.txt: the id is made at the program's first
        start and kept in the session's state folder."""
        device = os.path.join(self.state, "kestovar", "device")
        got = poll(lambda: os.path.exists(device), True, timeout)
        if not got:
            raise AssertionError("no device id was made")
        with open(device) as f:
            return "saves/history-" + f.read().strip() + ".txt"

    def read_log(self):
        """What this machine's change log holds ("" before its first line)."""
        rel = self.own_log()
        return self.read(rel) if self.exists(rel) else ""

    # -- process -----------------------------------------------------------------------------
    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.x.display
        # The program never reaches the desktop's own notification service, nor keeps state in the home
        # of whoever runs the tests; a test that wants a bus gives its own address.
        e["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + self.dir + ".no-bus"
        e["XDG_STATE_HOME"] = self.state
        return e

    def start(self, cmd=None, cwd=None, extra_env=None, user=None):
        """Starts build/kestovar in the session's folder, or another command (the installed launcher);
        as another user (a uid) when given."""
        if self.x is None:
            self.x = Xvfb()
        if self.log:
            self.log.close()
        self.log = open(self.path("../" + os.path.basename(self.dir) + ".log"), "w")
        env = self.env()
        for k, v in (extra_env or {}).items():
            if v is None:
                env.pop(k, None)  # None unsets a variable
            else:
                env[k] = v
        self.proc = subprocess.Popen(cmd or [os.path.abspath(self.bin)], cwd=cwd or self.dir, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
                                     user=user, group=user, extra_groups=[] if user is not None else None)
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.proc.poll() is not None:
                rc = self.proc.returncode
                self.log.flush()
                with open(self.log.name) as f:
                    log = f.read()
                raise RuntimeError(f"kestovar exited early with {rc}:\n{log[-2000:]}")
            # WM_NAME holds the title's UTF-8 bytes as Latin-1, so xdotool cannot match the dash;
            # the exact title is checked in _NET_WM_NAME.
            out = subprocess.run(["xdotool", "search", "--name", "^Kestovar "], env=self.env(),
                                 capture_output=True, text=True).stdout.split()
            found = [w for w in out if self.title_of(w) == TITLE]
            if found:
                self.wid = found[0]
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("the window did not appear")
        # The first frame presented: the header's fill on the right, clear of any text.
        self.wait_for_pixel(880, 100, HEADER, timeout=15)
        self.xdo("windowfocus", "--sync", self.wid)
        return self

    def title_of(self, wid):
        out = subprocess.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"], env=self.env(),
                             capture_output=True).stdout.decode("utf-8", "replace").strip()
        # _NET_WM_NAME = "Kestovar — Character Menu"
        return out.split(" = ", 1)[1].strip('"') if " = " in out else ""

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def close(self, timeout=15):
        """Closes the window as its close button does and waits for the exit saves."""
        subprocess.run([self.wm_close, self.wid], env=self.env(), check=True)
        rc = self.proc.wait(timeout)
        self.proc = None
        return rc

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc = None

    def cleanup(self):
        self.kill()
        if self.x:
            self.x.stop()
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.state, ignore_errors=True)
        try:
            self.log.close()
            os.unlink(self.log.name)
        except Exception:
            pass

    # -- input -------------------------------------------------------------------------------
    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.env(), check=True)

    def geometry(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.wid], env=self.env(),
                             capture_output=True, text=True, check=True).stdout
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    # Xvfb's software GL runs at 30-50 fps and a busy machine stalls frames further: taps and clicks
    # are held long enough for a slow frame to see them.
    def key(self, name, hold=0.25, mods=()):
        """A key tap held long enough for a frame to see it; modifiers go down first."""
        for m in mods:
            self.xdo("keydown", m)
        if mods:
            time.sleep(0.06)
        self.xdo("keydown", name)
        time.sleep(hold)
        self.xdo("keyup", name)
        for m in mods:
            self.xdo("keyup", m)
        time.sleep(0.08)

    def type(self, text):
        """Types in short bursts: raylib keeps at most 16 typed characters for a frame that stalls."""
        for i in range(0, len(text), 8):
            self.xdo("type", "--delay", "40", "--window", self.wid, text[i:i + 8])
            time.sleep(0.2)

    def to_window(self, cx, cy):
        """Canvas units to screen pixels, as the program fits its canvas into the window."""
        x, y, w, h = self.geometry()
        s = max(0.1, min(w / CANVAS_W, h / CANVAS_H))
        ox, oy = int((w - CANVAS_W * s) / 2), int((h - CANVAS_H * s) / 2)
        return x + ox + int(cx * s + s / 2), y + oy + int(cy * s + s / 2)

    def click(self, cx, cy, hold=0.25):
        sx, sy = self.to_window(cx, cy)
        self.xdo("mousemove", str(sx), str(sy))
        time.sleep(0.05)
        self.xdo("mousedown", "1")
        time.sleep(hold)
        self.xdo("mouseup", "1")
        time.sleep(0.1)

    def drop(self, *paths, at=(450, 300)):
        """Drops files onto the window at a canvas point as a file manager does (X drag and drop, their
        names as file:// URIs); returns once the window has taken them."""
        sx, sy = self.to_window(*at)
        x, y, _, _ = self.geometry()
        uris = ["file://" + urllib.parse.quote(os.path.abspath(p)) for p in paths]
        subprocess.run([self.drop_file, self.wid, str(sx - x), str(sy - y), *uris], env=self.env(), check=True,
                       timeout=30)

    def screenshot(self, out):
        _need("import")
        subprocess.run(["import", "-window", "root", out], env=self.env(), check=True)

    def pixel(self, cx, cy):
        """The colour (r, g, b) on screen at a canvas point, from a screenshot of the display."""
        fd, shot = tempfile.mkstemp(suffix=".png")
        os.close(fd)
        try:
            self.screenshot(shot)
            sx, sy = self.to_window(cx, cy)
            out = subprocess.run(["convert", shot, "-crop", f"1x1+{sx}+{sy}", "-depth", "8", "rgb:-"],
                                 capture_output=True, check=True).stdout
        finally:
            os.unlink(shot)
        return tuple(out[:3])

    def wait_for_pixel(self, cx, cy, want, timeout=10):
        """Polls the colour at a canvas point until it is `want` (or, when `want` is a function, until it
        says yes to it) or `timeout` seconds have passed; returns the colour seen last."""
        return poll(lambda: self.pixel(cx, cy), want, timeout, step=0.05)

    def presents(self, seconds):
        """Starts counting the window's presents for `seconds`; .times() waits and returns them."""
        return Presents(self, seconds)

    # -- files written while running ------------------------------------------------------------
    def wait_for_file(self, rel, want, timeout=10):
        """Polls until the file holds exactly `want` (or, when `want` is a function, until it says yes
        to the text); returns what the file held last (None if missing)."""
        def read():
            return self.read(rel) if self.exists(rel) else None

        return poll(read, lambda got: got is not None and (want(got) if callable(want) else got == want),
                    timeout)


class Presents:
    """The times (time.monotonic) at which the window presented a picture, seen from the X server."""

    def __init__(self, session, seconds):
        self.proc = subprocess.Popen([session.count_presents, session.wid, str(seconds)], env=session.env(),
                                     stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            self.proc.kill()
            raise RuntimeError("kv_count_presents did not start")

    def times(self):
        out, _ = self.proc.communicate(timeout=60)
        return [float(line) for line in out.split()]


class E2ETest(unittest.TestCase):
    """Gives each test a session in self.k and cleans it up."""

    def setUp(self):
        if not os.path.exists(os.environ.get("KESTOVAR_BIN", "../../build/kestovar")):
            self.skipTest("build/kestovar is not built")
        self.k = KestovarSession()
        self.addCleanup(self.k.cleanup)
