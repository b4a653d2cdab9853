"""The keyboard edit modes end to end: what O, P and the arrows leave in the character files."""
import time
import unittest

from kvdrive import E2ETest, poll

ACTIVE_ROW = (33, 33, 57)  # the sidebar's row of the tab shown


def sidebar_row(i):
    return 150, 118 + 46 * i + 30


class KeyModesTest(E2ETest):
    def tap(self, name):
        """O, P, Up and Down act once per press however long they are held: hold long enough for a
        slow frame to see them."""
        self.k.key(name, hold=0.4)

    def step(self, name, rel, mods=()):
        """An arrow that changes a value: held until its file has been saved, then let go at once, so a
        slow frame neither misses the press nor reaches the repeat delay. Returns the file's content."""
        before = self.read(rel)
        for m in mods:
            self.k.xdo("keydown", m)
        if mods:
            time.sleep(0.06)
        self.k.xdo("keydown", name)
        deadline = time.time() + 5
        while self.read(rel) == before and time.time() < deadline:
            time.sleep(0.01)
        self.k.xdo("keyup", name)
        for m in mods:
            self.k.xdo("keyup", m)
        time.sleep(0.1)
        return self.read(rel)

    def settled(self, rel, quiet=0.4, timeout=10):
        """The file once it has stopped changing: the last save of a held key after it was let go."""
        seen = {"text": self.read(rel), "at": time.monotonic()}

        def quiet_long_enough(_):
            now = self.read(rel)
            if now != seen["text"]:
                seen.update(text=now, at=time.monotonic())
            return time.monotonic() - seen["at"] >= quiet

        poll(lambda: None, quiet_long_enough, timeout, step=0.05)
        return seen["text"]

    def read(self, rel):
        return self.k.read(rel) if self.k.exists(rel) else None

    def player(self):
        return [int(v) for v in self.settled("saves/player_stats.txt").split()]

    def test_player_edit_changes_level_and_xp(self):
        self.k.start()
        self.tap("o")
        self.assertEqual(self.step("Right", "saves/player_stats.txt"), "5 1673 1650")
        self.tap("Down")
        for xp in (1674, 1675, 1676):
            self.assertEqual(self.step("Right", "saves/player_stats.txt"), f"5 {xp} 1650")
        self.assertEqual(self.step("Left", "saves/player_stats.txt", mods=("shift",)), "5 1576 1650")
        self.assertEqual(self.step("Left", "saves/player_stats.txt", mods=("ctrl",)), "5 0 1650")
        self.assertEqual(self.k.close(), 0)

    def test_held_right_on_xp_repeats_after_the_delay(self):
        self.k.write("saves/player_stats.txt", "4 0 0")
        self.k.start()
        self.tap("o")
        self.tap("Down")
        self.assertEqual(self.step("Right", "saves/player_stats.txt"), "4 1 0")
        self.k.key("Right", hold=2.0)
        xp = self.player()[1]
        # One step on the press, then one per frame from 0.6 s on: about 1.4 s of frames, as many as a
        # busy machine manages, and never more than 60 a second.
        self.assertTrue(1 + 1 + 1 <= xp <= 1 + 1 + 90, xp)
        self.k.close()

    def test_tab_edit_on_attributes_stops_at_100(self):
        self.k.write("saves/attributes.txt", "95 0 0 0 0 0")
        self.k.start()
        self.tap("Down")
        self.tap("p")
        self.assertEqual(self.step("Right", "saves/attributes.txt", mods=("shift",)), "100 0 0 0 0 0 ")
        self.k.key("Right", hold=1.0, mods=("shift",))
        self.assertEqual(self.settled("saves/attributes.txt"), "100 0 0 0 0 0 ", "held, it stays at 100")
        self.tap("Down")
        self.assertEqual(self.step("Left", "saves/attributes.txt"), "100 -1 0 0 0 0 ")
        self.k.close()

    def test_held_right_on_a_skill_repeats_every_fifty_milliseconds(self):
        self.k.start()
        self.tap("Down")
        self.tap("Down")
        self.tap("p")
        self.k.key("Right", hold=1.5)
        first = int(self.settled("saves/skills.txt").split()[0])
        # The press, then a step at 0.45 s and every 0.05 s after: about 22, fewer when frames are slow.
        self.assertTrue(2 <= first <= 25, first)
        self.k.close()

    def test_up_and_down_switch_tabs(self):
        self.k.start()
        # Up from Stats wraps to Register, where P and the arrows change nothing.
        self.tap("Up")
        self.assertEqual(self.k.wait_for_pixel(*sidebar_row(9), ACTIVE_ROW), ACTIVE_ROW, "on Register")
        self.tap("p")
        self.tap("Right")
        # Down wraps back to Stats, then on to Skills; Stats shown means the keys before were taken.
        self.tap("Down")
        self.assertEqual(self.k.wait_for_pixel(*sidebar_row(0), ACTIVE_ROW), ACTIVE_ROW, "back on Stats")
        self.assertFalse(self.k.exists("saves/stats.txt"))
        self.tap("Down")
        self.tap("Down")
        self.tap("p")
        self.assertEqual(self.step("Right", "saves/skills.txt"), "1 " + "0 " * 21)
        self.assertEqual(self.k.read("saves/stats.txt"), "0 " * 12)
        self.k.close()


if __name__ == "__main__":
    unittest.main()
