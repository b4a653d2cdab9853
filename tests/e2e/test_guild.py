"""The Guild tab end to end: found a guild with requirements and a roster, join it, leave it, and
check the register file each step leaves behind."""
import time
import unittest

from kvdrive import E2ETest, sidebar_tab

GUILD_TAB = sidebar_tab("Guild")
MENU_CARD = [(500, 168 + 130 * k + 58) for k in range(3)]
NAME_BOX = (400, 203)
COUNT_PLUS = (254, 267)
ROW0_PLUS = (847, 365)
SKILLS_TAB = (526, 303)
FOUND = (320, 543)
FIRST_CARD_STATUS = (796, 166 + 74)
LEAVE = (300, 543)

HEAD = "# Kestovar Guild Register\nJOINED %d\n\n"
EMBERGUARD = ("GUILD\nname=Emberguard\nleader=0\nreq=0 0 30\nreq=1 0 200\n"
              + "member=Ann Lee\n" * 5 + "---\n")


class GuildTest(E2ETest):
    def setUp(self):
        super().setUp()
        # STRENGTH 31 and Mining 250 meet the guild's requirements; one name in each pool makes the
        # roster predictable.
        self.k.write("saves/attributes.txt", "31 0 0 0 0 0 ")
        self.k.write("saves/skills.txt", "250 ")
        self.k.write("data/first_names.txt", "Ann\n")
        self.k.write("data/last_names.txt", "Lee\n")

    def register_becomes(self, text):
        self.assertEqual(self.k.wait_for_file("saves/guild_save.txt", text), text)

    def click(self, pos, times=1):
        """A click held long enough for a frame to see it on a busy machine: this page acts on
        every press, so a lost one changes what is founded."""
        sx, sy = self.k.to_window(*pos)
        self.k.xdo("mousemove", str(sx), str(sy))
        time.sleep(0.05)
        for _ in range(times):
            self.k.xdo("mousedown", "1")
            time.sleep(0.3)
            self.k.xdo("mouseup", "1")
            time.sleep(0.2)

    def shift_click(self, pos, times):
        self.k.xdo("keydown", "shift")
        time.sleep(0.1)
        self.click(pos, times)
        self.k.xdo("keyup", "shift")
        time.sleep(0.1)

    def test_found_join_and_leave(self):
        self.k.start()
        self.click(GUILD_TAB)
        self.click(MENU_CARD[2])
        self.click(NAME_BOX)
        self.k.type("Emberguard")
        self.click(COUNT_PLUS, 5)
        self.shift_click(ROW0_PLUS, 3)           # STRENGTH 30
        self.click(SKILLS_TAB)
        self.shift_click(ROW0_PLUS, 2)           # Mining 200
        self.click(FOUND)
        self.register_becomes(HEAD % -1 + EMBERGUARD)

        # Back on the menu: join it from the Join / Switch page.
        self.click(MENU_CARD[1])
        self.click(FIRST_CARD_STATUS)
        self.register_becomes(HEAD % 0 + EMBERGUARD)

        # Escape returns to the menu; the Your Guild page lets the player leave.
        self.k.key("Escape", hold=0.3)
        self.click(MENU_CARD[0])
        self.click(LEAVE)
        self.register_becomes(HEAD % -1 + EMBERGUARD)

        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read("saves/guild_save.txt"), HEAD % -1 + EMBERGUARD)

    def test_register_and_name_files_at_first_start(self):
        for name in ("data/first_names.txt", "data/last_names.txt"):
            self.k.write(name, "")
        self.k.write("saves/guild_save.txt", HEAD % 0 + EMBERGUARD + "GUILD\nname=Bare\nleader=3\n---\n")
        self.k.start()
        self.assertEqual(self.k.close(), 0)
        # The leader beyond an empty roster went back to the player; the pools were seeded.
        self.assertEqual(self.k.read("saves/guild_save.txt"),
                         HEAD % 0 + EMBERGUARD + "GUILD\nname=Bare\nleader=-1\n---\n")
        first = self.k.read("data/first_names.txt").splitlines()
        self.assertEqual(first[0], "# Kestovar First Names")
        # Written as the tidy-up leaves them (repeats gone, sorted), so no later start rewrites them.
        self.assertEqual(len(first), 3 + 406)
        self.assertEqual(first[3:], sorted(first[3:], key=str.lower))
        self.assertEqual(len(self.k.read("data/last_names.txt").splitlines()), 3 + 421)


if __name__ == "__main__":
    unittest.main()
