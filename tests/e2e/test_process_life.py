"""The program's life as a process, end to end: it starts every time, alone on an X server that resets
when its last client leaves; a held key's history line is written while the window sleeps; a
signal, or the X server going away, ends it through its exit path; presses, clicks and characters that
come faster than frames are all acted on; the launcher says what is wrong without HOME."""
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest

from kvdrive import E2ETest, sidebar_tab

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAYER = "saves/player_stats.txt"
JOURNAL = "saves/quest_save.txt"
QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
CLASSES_TAB = sidebar_tab("Classes")
ADD_NEW_CLASS = (286, 274)
NAME_BOX = (450, 184)
ADD_CLASS_AND_FILE = (568, 381)


def xp_lines(text):
    return re.findall(r"\txp\tfrom=(\d+)\tto=(\d+)\n", text)


class ProcessLifeTest(E2ETest):
    def start_player_edit_on_xp(self):
        self.k.write(PLAYER, "5 100 7")
        self.k.start()
        self.k.key("o")
        self.k.key("Down")

    def test_starts_every_time_alone_on_a_server_that_resets(self):
        for attempt in range(30):
            # No -noreset: the server resets whenever its last client leaves, as xvfb-run's does.
            r, w = os.pipe()
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                    pass_fds=(w,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            os.close(w)
            with os.fdopen(r) as f:
                display = ":" + f.readline().strip()
            env = dict(os.environ, DISPLAY=display)
            with tempfile.TemporaryFile("w+") as log:
                app = subprocess.Popen([os.path.abspath(self.k.bin)], cwd=self.k.dir, env=env,
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
                try:
                    time.sleep(1.0)  # alone on the server for its whole start-up
                    self.assertIsNone(app.poll(), f"start {attempt + 1}: exited with {app.returncode}")
                    found = subprocess.run(["xdotool", "search", "--name", "^Kestovar "], env=env,
                                           capture_output=True, text=True).stdout.split()
                    self.assertTrue(found, f"start {attempt + 1}: no window")
                    subprocess.run([self.k.wm_close, found[0]], env=env, check=True)
                    self.assertEqual(app.wait(15), 0, f"start {attempt + 1}")
                finally:
                    if app.poll() is None:
                        app.kill()
                        app.wait()
                    xvfb.terminate()
                    xvfb.wait()

    def test_a_held_keys_line_is_written_while_the_window_sleeps(self):
        self.start_player_edit_on_xp()
        self.k.key("Right", hold=1.0)
        text = self.k.wait_for_file(self.k.own_log(), lambda t: xp_lines(t), timeout=3)
        self.assertTrue(text and xp_lines(text), "the held key's line, within three seconds of its end")
        self.assertEqual(self.k.close(), 0)

    def test_a_signal_ends_it_through_its_exit_path(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                self.start_player_edit_on_xp()
                self.k.key("Right")  # its line waits for two seconds more
                t0 = time.time()
                self.k.proc.send_signal(sig)
                self.assertEqual(self.k.proc.wait(5), 0)
                self.assertLess(time.time() - t0, 1.5, "within a second")
                self.k.proc = None
                self.assertEqual(self.k.read(PLAYER), "5 101 7")
                self.assertEqual(xp_lines(self.k.read_log())[-1], ("100", "101"), "the waiting line written")
                os.unlink(self.k.path(self.k.own_log()))

    def test_the_x_server_going_away_saves_and_exits_with_1(self):
        self.start_player_edit_on_xp()
        self.k.key("Right")
        self.k.x.proc.kill()
        self.k.x.proc.wait()
        self.k.x = None
        self.assertEqual(self.k.proc.wait(10), 1)
        self.k.proc = None
        self.assertEqual(self.k.read(PLAYER), "5 101 7")
        self.assertEqual(xp_lines(self.k.read_log()), [("100", "101")])
        self.assertEqual([n for n in os.listdir(self.k.path("saves")) if n.endswith(".tmp")], [])

    def test_presses_clicks_and_characters_faster_than_frames_all_act(self):
        k = self.k
        k.start()
        k.click(*QUESTS_TAB)
        # Six clicks with no pause between press and release.
        k.xdo("mousemove", *map(str, k.to_window(*GENERATE_QUEST)))
        time.sleep(0.2)
        k.xdo("click", "--repeat", "6", "--delay", "1", "1")
        journal = k.wait_for_file(JOURNAL, lambda t: t.count("QUEST\n") == 6)
        self.assertEqual(journal.count("QUEST\n") if journal else 0, 6, "six clicks, six quests")
        time.sleep(0.5)
        # Four Ctrl+Z taps sent back to back undo four of them.
        k.xdo("key", "--delay", "0", "ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z")
        journal = k.wait_for_file(JOURNAL, lambda t: t.count("QUEST\n") == 2)
        self.assertEqual(journal.count("QUEST\n") if journal else 0, 2, "four taps, four undos")

        # 36 characters at 8 ms each, on a busy machine: every one is stored.
        k.click(*CLASSES_TAB)
        k.click(*ADD_NEW_CLASS)
        k.click(*NAME_BOX)
        name = "abcdefghijklmnopqrstuvwxyz0123456789"
        burners = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
        try:
            k.xdo("type", "--delay", "8", "--window", k.wid, name)
        finally:
            for b in burners:
                b.kill()
                b.wait()
        time.sleep(0.5)
        k.click(*ADD_CLASS_AND_FILE)
        self.assertEqual(k.wait_for_file("saves/rpg_save.dat", f"CLASS_COUNT 1\nCLASS {name}|10|0\n"),
                         f"CLASS_COUNT 1\nCLASS {name}|10|0\n")
        self.assertEqual(k.close(), 0)

    def test_the_launcher_without_home_says_so_and_writes_nothing(self):
        launcher = os.path.join(ROOT, "packaging", "kestovar-launcher.sh")
        at_root = os.path.exists("/.local/share/kestovar")
        for home in (None, ""):
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
            if home is not None:
                env["HOME"] = home
            r = subprocess.run(["sh", launcher], env=env, cwd=self.k.dir, capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 1, repr(home))
            self.assertIn("HOME", r.stderr)
            self.assertEqual(r.stdout, "")
        self.assertEqual(os.path.exists("/.local/share/kestovar"), at_root, "no data folder at the root")


if __name__ == "__main__":
    unittest.main()
