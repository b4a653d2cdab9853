"""Files others change too, end to end: an editor's save while the window is open is shown within a
second and kept by the next change; a second window on the same folder writes nothing, says so, and
takes the folder over once the first is gone, even after kill -9."""
import os
import subprocess
import time
import unittest

from kvdrive import E2ETest, TITLE, poll, quest_subtab, sidebar_tab

JOURNAL = "saves/quest_save.txt"
PLAYER = "saves/player_stats.txt"
HEAD = "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
OUTSIDE_QUEST = ("QUEST\nname=Written in an editor\ndesc=\ncp=1\nxp=2\ndone=0\ntype=1\ngen=0\nlvl=0\ndiff=0\n"
                 "objs=0\nritems=0\n---\n")
GENERATE_QUEST = (697, 547)
FIRST_ROW_STRIPE = (201, 222)  # the red stripe of the first quest row of a list
C_RED = (182, 56, 56)


class OutsideChangesTest(E2ETest):
    def test_an_editors_save_is_shown_within_a_second_and_kept_by_the_next_change(self):
        k = self.k
        k.write(JOURNAL, HEAD)
        k.start()
        k.click(*sidebar_tab("Quests"))
        k.click(*quest_subtab("Story Quests"))
        self.assertNotEqual(k.pixel(*FIRST_ROW_STRIPE), C_RED, "an empty list")

        # As an editor saves: a new file, renamed over the old one.
        k.write(JOURNAL + ".new", HEAD + OUTSIDE_QUEST)
        os.rename(k.path(JOURNAL + ".new"), k.path(JOURNAL))
        seen = time.time()
        got = poll(lambda: k.pixel(*FIRST_ROW_STRIPE), C_RED, timeout=5, step=0.05)
        self.assertEqual(got, C_RED, "the quest written outside is listed")
        self.assertLess(time.time() - seen, 1.5, "within a second (and a screenshot's time)")
        self.assertIn("\tfile_reloaded\tfile=saves/quest_save.txt\n", k.read_log())

        k.click(*quest_subtab("Quests"))
        k.click(*GENERATE_QUEST)
        journal = k.wait_for_file(JOURNAL, lambda t: t.count("QUEST\n") == 2)
        self.assertIsNotNone(journal)
        self.assertIn(OUTSIDE_QUEST, journal, "both quests: the one written outside stays")
        self.assertEqual(k.close(), 0)
        self.assertIn(OUTSIDE_QUEST, k.read(JOURNAL))

    def second_window(self, log_path):
        """Starts another program on the session's folder; returns it and its window once it shows."""
        k = self.k
        log = open(log_path, "w")
        self.addCleanup(log.close)
        proc = subprocess.Popen([os.path.abspath(k.bin)], cwd=k.dir, env=k.env(), stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))

        def other_window():
            out = subprocess.run(["xdotool", "search", "--name", "^Kestovar "], env=k.env(), capture_output=True,
                                 text=True).stdout.split()
            return [w for w in out if w != k.wid and k.title_of(w) == TITLE]

        found = poll(other_window, lambda ws: len(ws) > 0, timeout=30)
        self.assertTrue(found, "the second window appeared")
        return proc, found[0]

    def files(self):
        out = {}
        for d in ("saves", "levels", "quests", "data"):
            for name in os.listdir(self.k.path(d)):
                with open(self.k.path(f"{d}/{name}"), "rb") as f:
                    out[f"{d}/{name}"] = f.read()
        return out

    def test_a_second_window_writes_nothing_until_the_first_is_gone(self):
        k = self.k
        k.write(PLAYER, "7 100 5")
        k.start()
        first, first_wid = k.proc, k.wid
        before = self.files()

        log_path = k.path("../" + os.path.basename(k.dir) + ".second.log")
        second, wid = self.second_window(log_path)

        def said():
            with open(log_path) as f:
                return f.read()

        self.assertIn("is open in another Kestovar window", poll(said, lambda t: "another Kestovar" in t, 10),
                      "said on stderr")
        # Keys given to the waiting window change nothing.
        k.wid = wid
        k.xdo("windowfocus", "--sync", wid)
        k.key("o")
        k.key("Down")
        k.key("Right")
        time.sleep(0.5)
        self.assertEqual(self.files(), before, "the second window wrote nothing")

        first.kill()  # SIGKILL: no exit path, the lock goes with the process
        first.wait()
        k.proc = second
        # It asks for the folder once a second, then shows the sheet: Stats in the sidebar.
        self.assertEqual(k.wait_for_pixel(150, 148, (33, 33, 57)), (33, 33, 57), "the sheet is shown")
        k.xdo("windowfocus", "--sync", wid)
        k.key("o")
        k.key("Down")
        k.key("Right")
        self.assertEqual(k.wait_for_file(PLAYER, "7 101 5"), "7 101 5", "now it is the one that writes")
        self.assertEqual(k.close(), 0)
        del first_wid


if __name__ == "__main__":
    unittest.main()
