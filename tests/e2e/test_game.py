"""The game on a folder made by scripts/prepare-play.sh, as `make run` makes it: a generated quest
completed pays its XP and CP, the level rises in the header, Ctrl+Z takes all of it back, and a
restart finds it so."""
import os
import re
import subprocess
import time
import unittest

from kvdrive import E2ETest, poll, sidebar_tab

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAYER = "saves/player_stats.txt"
JOURNAL = "saves/quest_save.txt"
QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
FIRST_CHECK_BOX = (222, 223)
# Inside "Level 5!", which shows beside the level badge for a few seconds after a rise.
RISE = (300, 19)
GOLD_DARK = (90, 66, 14)


class PreparedFolderTest(E2ETest):
    def test_a_completed_quest_raises_the_level_and_ctrl_z_takes_it_back(self):
        subprocess.run([os.path.join(ROOT, "scripts/prepare-play.sh"), self.k.dir], check=True)
        self.assertIn("progress=earned\n", self.k.read("saves/settings.txt"))
        self.k.write(PLAYER, "4 2399 1650")  # one XP short of level 5 in the starter table (2400)
        self.k.start()
        self.k.click(*QUESTS_TAB)
        self.k.click(*GENERATE_QUEST)
        journal = self.k.wait_for_file(JOURNAL, lambda t: "QUEST\n" in t)
        xp, cp = (int(re.search(rf"\n{k}=(-?\d+)\n", journal).group(1)) for k in ("xp", "cp"))
        self.assertGreater(xp, 0, journal)

        self.k.click(*FIRST_CHECK_BOX)
        paid = f"5 {2399 + xp - 2400} {1650 + cp}"
        self.assertEqual(self.k.wait_for_file(PLAYER, paid), paid)
        seen = poll(lambda: self.k.pixel(*RISE), lambda p: sum(abs(a - b) for a, b in zip(p, GOLD_DARK)) <= 6, 3)
        self.assertLessEqual(sum(abs(a - b) for a, b in zip(seen, GOLD_DARK)), 6, f"\"Level 5!\" in the header: {seen}")

        self.k.key("z", mods=("ctrl",))
        self.assertEqual(self.k.wait_for_file(PLAYER, "4 2399 1650"), "4 2399 1650")
        self.assertIn("done=0\n", self.k.wait_for_file(JOURNAL, lambda t: "done=0\n" in t))
        self.assertEqual(self.k.close(), 0)

        self.k.start()
        time.sleep(0.3)
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read(PLAYER), "4 2399 1650", "as the undo left it")
        log = self.k.read_log()
        self.assertRegex(log, r"\tquest_completed\tindex=0\tname=[^\t]+\tfrom=2399\tto=\d+\tcpfrom=1650\tcpto=\d+"
                              r"\tlvfrom=4\tlvto=5\tgained=" + str(xp) + "\n")
        self.assertRegex(log, r"\tundo\tkind=quest_completed\t")


if __name__ == "__main__":
    unittest.main()
