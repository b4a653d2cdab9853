"""Routines end to end: a routine made in the view, today marked done with its reward, undone and done
again with the keys, and after a restart the mark, the streak and the reward are still there."""
import datetime
import os
import subprocess
import tempfile
import unittest

from kvdrive import E2ETest

ROUTINES = "saves/routines.txt"
PLAYER = "saves/player_stats.txt"
NEW_ROUTINE = (754, 89)
ADD_ROUTINE = (340, 495)
CARD_TOP = 112
TODAYS_BOX = (76 + 12 + 11, CARD_TOP + 12 + 11)
STREAK_TEXT = (76 + 46, CARD_TOP + 74, 60, 13)  # x, y, w, h
GREEN = (62, 148, 58)
GOLD_L = (232, 188, 72)


class RoutinesTest(E2ETest):
    def region_has(self, box, colour, tolerance=8):
        """Whether any pixel of a canvas box is near the colour, on a screenshot of the display."""
        x, y, w, h = box
        fd, shot = tempfile.mkstemp(suffix=".png")
        os.close(fd)
        try:
            self.k.screenshot(shot)
            sx, sy = self.k.to_window(x, y)
            ex, ey = self.k.to_window(x + w, y + h)
            raw = subprocess.run(["convert", shot, "-crop", f"{ex - sx}x{ey - sy}+{sx}+{sy}", "-depth", "8", "rgb:-"],
                                 capture_output=True, check=True).stdout
        finally:
            os.unlink(shot)
        return any(all(abs(raw[i + c] - colour[c]) <= tolerance for c in range(3)) for i in range(0, len(raw), 3))

    def test_a_routine_kept_across_a_restart(self):
        k = self.k
        k.write(PLAYER, "3 100 20")
        today = datetime.date.today().isoformat()
        k.start()
        k.key("r")
        k.click(*NEW_ROUTINE)
        k.type("Stretch")
        k.click(*ADD_ROUTINE)
        made = k.wait_for_file(ROUTINES, lambda t: "name=Stretch\n" in t)
        self.assertIn(f"rule=every day\nxp=10\ncp=0\nstart={today}\n", made or "")

        k.click(*TODAYS_BOX)
        self.assertEqual(k.wait_for_file(PLAYER, "3 110 20"), "3 110 20", "the reward")
        self.assertIn(f"done={today}\n", k.read(ROUTINES))
        k.key("z", mods=("ctrl",))
        self.assertEqual(k.wait_for_file(PLAYER, "3 100 20"), "3 100 20", "undone, reward and all")
        self.assertNotIn("done=", k.read(ROUTINES))
        k.key("y", mods=("ctrl",))
        self.assertEqual(k.wait_for_file(PLAYER, "3 110 20"), "3 110 20", "and done again")
        self.assertEqual(k.close(), 0)

        k.start()
        k.key("r")
        self.assertTrue(self.region_has((TODAYS_BOX[0] - 4, TODAYS_BOX[1] - 4, 8, 8), GREEN), "today's box is ticked")
        self.assertTrue(self.region_has(STREAK_TEXT, GOLD_L), "a streak of one shows in gold")
        self.assertEqual(k.close(), 0)
        self.assertIn(f"done={today}\n", k.read(ROUTINES))
        kinds = [line.split("\t")[1] for line in k.read_log().splitlines()]
        self.assertEqual(kinds, ["routine_created", "routine_done", "undo", "redo"])

    def test_made_marked_and_undone_with_the_keys_alone(self):
        k = self.k
        k.write(PLAYER, "3 100 20")
        today = datetime.date.today().isoformat()
        k.start()
        k.key("r")
        k.key("n")  # the form opens with its name box taking the keys
        k.type("Walk")
        k.key("Return")
        self.assertIn("name=Walk\n", k.wait_for_file(ROUTINES, lambda t: "name=Walk\n" in t) or "")
        k.key("Down")  # the routine chosen, the focus on its today box
        k.key("space")
        self.assertEqual(k.wait_for_file(PLAYER, "3 110 20"), "3 110 20", "done today, and the reward")
        self.assertIn(f"done={today}\n", k.read(ROUTINES))
        k.key("z", mods=("ctrl",))
        self.assertEqual(k.wait_for_file(PLAYER, "3 100 20"), "3 100 20", "undone")
        self.assertNotIn("done=", k.read(ROUTINES))
        self.assertEqual(k.close(), 0)
        kinds = [line.split("\t")[1] for line in k.read_log().splitlines()]
        self.assertEqual(kinds, ["routine_created", "routine_done", "undo"])


if __name__ == "__main__":
    unittest.main()
