"""Names and lists at their limits, end to end: the longest guild and class names the program keeps,
typed as a user would, stay on screen in their place, and the last of thirty generated quests is in
sight."""
import unittest

from kvdrive import E2ETest, sidebar_tab

GUILD_TAB = sidebar_tab("Guild")
CLASSES_TAB = sidebar_tab("Classes")
QUESTS_TAB = sidebar_tab("Quests")
MENU_CARD = [(500, 168 + 130 * k + 58) for k in range(3)]
GUILD_NAME_BOX = (400, 203)
FOUND = (320, 543)
FIRST_CARD_STATUS = (796, 166 + 74)
ADD_NEW_CLASS = (286, 274)
CLASS_NAME_BOX = (450, 184)
ADD_CLASS_AND_FILE = (568, 381)
GENERATE_QUEST = (697, 547)
PANEL = (18, 18, 34)

GUILD = "W" * 47   # what a guild name keeps
CLASS = "W" * 63   # what a class name keeps


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class LimitsTest(E2ETest):
    def click(self, pos):
        self.k.click(*pos, hold=0.3)

    def shown(self, cx, cy, want, what):
        """Waits for a point that tells the page asked for is on screen."""
        self.assertEqual(self.k.wait_for_pixel(cx, cy, want), want, what)

    def assertSeen(self, cx, cy, want, what):
        """The colour comes up at the point, once the page that draws it is on screen."""
        got = self.k.wait_for_pixel(cx, cy, lambda c: near(c, want))
        self.assertTrue(near(got, want), f"{what}: {got}, want {want}")

    def test_a_guild_name_at_its_longest(self):
        self.k.write("data/first_names.txt", "Ann\n")
        self.k.write("data/last_names.txt", "Lee\n")
        self.k.start()
        self.click(GUILD_TAB)
        self.click(MENU_CARD[2])
        self.click(GUILD_NAME_BOX)
        self.k.type("W" * 50)  # three more than the register keeps
        self.click(FOUND)
        self.assertIn("name=" + GUILD + "\n",
                      self.k.wait_for_file("saves/guild_save.txt", lambda t: "name=W" in t) or "")
        self.click(MENU_CARD[1])
        self.click(FIRST_CARD_STATUS)  # join it
        self.k.wait_for_file("saves/guild_save.txt", lambda t: "JOINED 0" in t)
        # Join page: the name and its count end before the delete cross.
        self.assertSeen(844 + 2, 166 + 6 + 11, (24, 24, 44), "the delete cross's box, clear of the name")
        self.k.key("Escape", hold=0.3)
        self.shown(500, 356, (24, 24, 44), "the menu's second card")
        # Menu: the card title stops short of its ">".
        self.assertSeen(830, 168 + 30 + 10, (24, 24, 44), "nothing under the arrow")
        self.click(MENU_CARD[0])
        self.shown(300, 226, PANEL, "Your Guild, where the menu's first card was")
        # Your Guild: nothing is drawn past the page's right edge, the member count stays on it.
        for y in (170, 180, 190):
            self.assertSeen(890, y, PANEL, f"right of the page at {y}")
        self.assertEqual(self.k.close(), 0)

    def test_a_class_name_at_its_longest(self):
        self.k.start()
        self.click(CLASSES_TAB)
        self.click(ADD_NEW_CLASS)
        self.click(CLASS_NAME_BOX)
        self.k.type("W" * 70)
        self.click(ADD_CLASS_AND_FILE)
        want = "CLASS_COUNT 1\nCLASS " + CLASS + "|10|0\n"
        self.assertEqual(self.k.wait_for_file("saves/rpg_save.dat", want), want)
        self.click((280, 343))  # its row
        self.shown(360, 365, (33, 33, 57), "the row selected")
        for y in (146, 156):
            self.assertSeen(895, y, PANEL, f"nothing past the canvas edge at {y}")
        self.assertEqual(self.k.close(), 0)

    def test_the_last_of_thirty_generated_quests_is_in_sight(self):
        # Twenty-nine finished quests first: their rows are green, the generated ones' red.
        done = "".join(f"QUEST\nname=Done {i}\ndesc=\ncp=0\nxp=0\ndone=1\ntype=0\ngen=0\nlvl=1\ndiff=0\nobjs=0\n"
                       f"ritems=0\n---\n" for i in range(29))
        self.k.write("saves/quest_save.txt", "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n" + done)
        self.k.start()
        self.click(QUESTS_TAB)
        for _ in range(30):
            self.click(GENERATE_QUEST)
        text = self.k.wait_for_file("saves/quest_save.txt", lambda t: t.count("QUEST\n") == 59)
        self.assertEqual(text.count("QUEST\n"), 59)
        self.k.xdo("mousemove", "0", "0")
        # Scrolled to its end, the list shows its last row at 196 + 58 * 58 - (58 * 59 - 328) = 466:
        # the red stripe of an open quest down its left edge.
        stripe = self.k.wait_for_pixel(201, 466 + 27, lambda c: c[0] > c[1] + 60)
        self.assertGreater(stripe[0], stripe[1] + 60, f"the last row's stripe, got {stripe}")
        self.assertEqual(self.k.close(), 0)


if __name__ == "__main__":
    unittest.main()
