"""Reminders end to end, on a private session bus whose notification service is python3-dbusmock's
notification_daemon template: what `kestovar --remind` shows and what it leaves alone (no data file
changed), Done and Skip from the desktop marking the day, no service or no bus, and the open window's
own reminder and its answer as one undo step.

The program runs in a time zone chosen so that its local time is about noon: reminder times an hour
before and an hour after are then passed and ahead whenever the test runs."""
import datetime
import fcntl
import os
import re
import shutil
import subprocess
import time
import unittest

from kvdrive import E2ETest, poll

SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's, where python3-dbusmock and python3-dbus live
NOTIFY = re.compile(r'Notify "Kestovar" \d+ "kestovar" "(.*?)" "(.*?)" \[(.*?)\]')
WEEKDAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")


def noon_zone():
    """A POSIX TZ whose local time is now about 12:00, and the local date and weekday there."""
    utc = datetime.datetime.now(datetime.timezone.utc)
    offset = (12 * 60 - (utc.hour * 60 + utc.minute) + 720) % 1440 - 720  # minutes east of UTC
    local = utc + datetime.timedelta(minutes=offset)
    sign = "-" if offset >= 0 else "+"  # POSIX counts the other way
    return f"KVT{sign}{abs(offset) // 60}:{abs(offset) % 60:02d}", local.date().isoformat(), local.weekday()


def routine(name, remind=None, rule="every day", done=None, xp=20):
    lines = ["ROUTINE", f"name={name}", "note=", f"rule={rule}"]
    if remind:
        lines.append(f"remind={remind}")
    lines += [f"xp={xp}", "cp=2", "start=2026-01-01"]
    if done:
        lines.append(f"done={done}")
    return "\n".join(lines + ["---", ""])


def snapshot(folder):
    """Every file below folder with its bytes and modification time."""
    seen = {}
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            with open(p, "rb") as fh:
                seen[os.path.relpath(p, folder)] = (fh.read(), os.stat(p).st_mtime_ns)
    return seen


class Bus:
    """A session bus of the test's own, with the mock notification service on it (or none)."""

    def __init__(self, folder, service=True, actions=True):
        for tool in ("dbus-daemon",):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} is not installed (scripts/install-deps.sh test installs it)")
        if service and subprocess.run([SYSTEM_PYTHON, "-c", "import dbusmock"], capture_output=True).returncode:
            raise unittest.SkipTest("python3-dbusmock is not installed (scripts/install-deps.sh test installs it)")
        os.makedirs(folder, exist_ok=True)
        self.address = "unix:path=" + os.path.join(folder, "bus")
        self.log = os.path.join(folder, "notifications.log")
        self.procs = [subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--address=" + self.address],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)]
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        if not poll(lambda: os.path.exists(os.path.join(folder, "bus")), True, 10):
            raise RuntimeError("dbus-daemon did not start")
        if not service:
            return
        caps = "body actions" if actions else "body"
        self.procs.append(subprocess.Popen(
            [SYSTEM_PYTHON, "-m", "dbusmock", "--session", "-t", "notification_daemon", "-p",
             '{"capabilities": "%s"}' % caps, "-l", self.log],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if not poll(lambda: self.call("GetServerInformation"), True, 15):
            raise RuntimeError("the mock notification service did not start")

    def call(self, method):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.Notifications",
                               "/org/freedesktop/Notifications", "org.freedesktop.Notifications." + method],
                              env=self.env, capture_output=True).returncode == 0

    def shown(self):
        """(summary, body, actions) of every notification shown so far."""
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [m.groups() for m in NOTIFY.finditer(f.read())]

    def answer(self, nid, action):
        """The user chooses an action of notification nid, as the desktop tells it."""
        subprocess.run([SYSTEM_PYTHON, "-c", (
            "import dbus, sys\n"
            "o = dbus.SessionBus().get_object('org.freedesktop.Notifications', '/org/freedesktop/Notifications')\n"
            "o.EmitSignal('org.freedesktop.Notifications', 'ActionInvoked', 'us',"
            " [dbus.UInt32(int(sys.argv[1])), sys.argv[2]], dbus_interface='org.freedesktop.DBus.Mock')\n"),
            str(nid), action], env=self.env, check=True, capture_output=True)

    def stop(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class RemindersTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.tz, self.today, self.weekday = noon_zone()

    def bus(self, **kw):
        b = Bus(self.k.path("../" + os.path.basename(self.k.dir) + ".bus"), **kw)
        self.addCleanup(b.stop)
        return b

    def routines(self, *blocks):
        self.k.write("saves/routines.txt", "# Kestovar Routines\n\n" + "".join(blocks))

    def env(self, bus):
        e = dict(os.environ, TZ=self.tz, XDG_STATE_HOME=self.k.state)
        e.pop("DISPLAY", None)
        if bus:
            e["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        else:
            e["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + self.k.dir + ".no-bus"
        return e

    def remind(self, bus):
        return subprocess.run([os.path.abspath(self.k.bin), "--data", self.k.dir, "--remind"], env=self.env(bus),
                              capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=30)

    def test_remind_shows_what_is_due_and_open_once_a_day_and_writes_no_data_file(self):
        not_today = WEEKDAYS[(self.weekday + 1) % 7]
        self.routines(routine("Read before bed", "11:00"),
                      routine("Run", "11:00", done=self.today),
                      routine("Gym", "11:00", rule=not_today),
                      routine("Later", "13:00"),
                      routine("No time"))
        self.k.write("saves/player_stats.txt", "3 100 20")
        bus = self.bus(actions=False)
        before = snapshot(self.k.dir)
        r = self.remind(bus)
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        self.assertEqual(poll(bus.shown, lambda s: len(s) >= 1, 10),
                         [("Read before bed", "every day, streak 0", "")],
                         "only the routine due today, still open, whose time has passed")
        self.assertEqual(snapshot(self.k.dir), before, "no data file written, touched or made")

        r = self.remind(bus)
        self.assertEqual(r.returncode, 0)
        time.sleep(0.5)
        self.assertEqual(len(bus.shown()), 1, "no second one the same day")

        # While a window holds the folder, the window reminds: --remind shows nothing.
        self.routines(routine("Read before bed", "11:00"), routine("Stretch", "11:30"))
        with open(self.k.path(".kestovar.lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            self.assertEqual(self.remind(bus).returncode, 0)
            time.sleep(0.5)
            self.assertEqual(len(bus.shown()), 1)
        self.assertEqual(self.remind(bus).returncode, 0)
        self.assertEqual(poll(bus.shown, lambda s: len(s) >= 2, 10)[-1][0], "Stretch")

    def test_done_and_skip_from_the_desktop_mark_the_day(self):
        self.routines(routine("Read before bed", "11:00", xp=20), routine("Run", "10:00", xp=50))
        self.k.write("saves/player_stats.txt", "3 100 20")
        bus = self.bus()
        proc = subprocess.Popen([os.path.abspath(self.k.bin), "--data", self.k.dir, "--remind"], env=self.env(bus),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        shown = poll(bus.shown, lambda s: len(s) >= 2, 10)
        self.assertEqual([s[0] for s in shown], ["Read before bed", "Run"])
        self.assertEqual(shown[0][2], '"done", "Done", "skip", "Skip"')
        self.assertIsNone(proc.poll(), "it waits for the answers")
        bus.answer(1, "done")
        bus.answer(2, "skip")
        out, err = proc.communicate(timeout=15)
        self.assertEqual((proc.returncode, err), (0, ""))
        self.assertIn("Done: Read before bed (+20 XP, +2 CP).", out)
        saved = self.k.read("saves/routines.txt")
        self.assertIn("name=Read before bed\nnote=\nrule=every day\nremind=11:00\nxp=20\ncp=2\nstart=2026-01-01\n"
                      f"done={self.today}\n---\n", saved)
        self.assertIn(f"name=Run\nnote=\nrule=every day\nremind=10:00\nxp=50\ncp=2\nstart=2026-01-01\n"
                      f"skipped={self.today}\n---\n", saved)
        self.assertEqual(self.k.read("saves/player_stats.txt"), "3 120 22")
        history = self.k.read_log().splitlines()
        self.assertEqual([l.split("\t")[1] for l in history], ["routine_done", "routine_skipped"])
        self.assertFalse(os.path.exists(self.k.path(".kestovar.lock.tmp")))

    def test_without_a_service_or_a_bus_it_says_so_and_exits_1(self):
        self.routines(routine("Read before bed", "11:00"))
        before = snapshot(self.k.dir)
        for what, bus in (("no service", self.bus(service=False)), ("no bus", None)):
            with self.subTest(what):
                r = self.remind(bus)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stdout, "")
                self.assertRegex(r.stderr, r"^kestovar: reminders need a notification service, [^\n]*\n$")
        self.assertEqual(snapshot(self.k.dir), before)
        self.assertFalse(os.path.exists(os.path.join(self.k.state, "kestovar", "reminded.txt")))

    def test_the_open_window_reminds_and_its_answer_is_one_undo_step(self):
        self.routines(routine("Read before bed", "11:00"), routine("Run", "11:30"))
        self.k.write("saves/player_stats.txt", "3 100 20")
        bus = self.bus()
        self.k.start(extra_env={"TZ": self.tz, "DBUS_SESSION_BUS_ADDRESS": bus.address})
        shown = poll(bus.shown, lambda s: len(s) >= 2, 15)
        self.assertEqual(shown[0], ("Read before bed", "every day, streak 0", '"done", "Done", "skip", "Skip"'))
        bus.answer(1, "done")
        self.assertIn(f"done={self.today}\n",
                      self.k.wait_for_file("saves/routines.txt", lambda t: f"done={self.today}" in t))
        self.k.key("z", mods=("ctrl",))
        self.assertNotIn("done=", self.k.wait_for_file("saves/routines.txt", lambda t: "done=" not in t))

        # Run marked elsewhere (here: in the file): its reminder is taken off the desktop.
        self.routines(routine("Read before bed", "11:00"), routine("Run", "11:30", done=self.today))
        log = poll(lambda: open(bus.log).read(), lambda t: "CloseNotification 2" in t, 10)
        self.assertIn("CloseNotification 2", log)
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(len(bus.shown()), 2, "one a day, also after the undo")
        # --remind after the window: what the window reminded of is not shown again.
        self.assertEqual(self.remind(bus).returncode, 0)
        time.sleep(0.5)
        self.assertEqual(len(bus.shown()), 2)

if __name__ == "__main__":
    unittest.main()
