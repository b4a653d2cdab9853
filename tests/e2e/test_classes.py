"""Classes end to end: adding a class through the modal by typing its name, handing it XP, reloading
its level file and deleting it, and a name that tries to leave levels/."""
import os
import shutil
import subprocess
import tempfile
import unittest

from kvdrive import E2ETest, poll, sidebar_tab

CLASSES_TAB = sidebar_tab("Classes")
ADD_NEW_CLASS = (286, 274)
NAME_BOX = (450, 184)
ADD_CLASS_AND_FILE = (568, 381)
FIRST_ROW = (280, 343)
AMOUNT_BOX = (520, 289)
PLUS_ADD = (738, 289)
MINUS_SUB = (828, 289)
RELOAD = (804, 363)
BADGE_FILL = (216, 356)  # left of the first row's "Lv" text
VIOLET, GREEN = (33, 33, 57), (62, 148, 58)

TEMPLATE_HEAD = ("  -  Level XP Requirements\n"
                 "# Edit the numbers after each colon.\n"
                 "# Level 1 is usually 0 XP (starting level).\n"
                 "# After saving this file, click [Reload] in the app.\n"
                 "#\n")


class ClassesTest(E2ETest):
    def click(self, cx, cy):
        # Held longer than usual: a slow frame on a busy machine must still see the press.
        self.k.click(cx, cy, hold=0.3)

    def wait_for_file(self, rel, want):
        self.assertEqual(self.k.wait_for_file(rel, want), want, rel)

    def add_class(self, name):
        self.click(*ADD_NEW_CLASS)
        self.click(*NAME_BOX)
        self.k.type(name)
        self.click(*ADD_CLASS_AND_FILE)

    def crop(self, x0, y0, x1, y1):
        """The pixels of a canvas rectangle on screen, as bytes."""
        fd, shot = tempfile.mkstemp(suffix=".png")
        os.close(fd)
        try:
            self.k.screenshot(shot)
            sx0, sy0 = self.k.to_window(x0, y0)
            sx1, sy1 = self.k.to_window(x1, y1)
            return subprocess.run(["convert", shot, "-crop", f"{sx1 - sx0}x{sy1 - sy0}+{sx0}+{sy0}", "-depth", "8",
                                   "rgb:-"], capture_output=True, check=True).stdout
        finally:
            os.unlink(shot)

    def name_pixels(self, row):
        """The pixels of a class row's name on screen, as bytes."""
        return self.crop(212, 315 + 62 * row + 7, 300, 315 + 62 * row + 23)

    def first_badge(self):
        """The first row's level badge ("Lv 1/10"), once its fill is drawn; it turns green at the cap."""
        poll(lambda: self.k.pixel(*BADGE_FILL), lambda c: c in (VIOLET, GREEN), 10)
        return self.k.pixel(*BADGE_FILL), self.crop(212, 345, 290, 367)

    def test_adding_a_class_writes_both_files_and_a_restart_shows_the_same_level(self):
        self.k.start()
        self.click(*CLASSES_TAB)
        self.add_class("Dark Knight")
        levels = "".join(f"Level {n}: {50 * n * (n - 1)}\n" for n in range(1, 11))
        self.wait_for_file("levels/dark_knight_levels.txt", "# Dark Knight" + TEMPLATE_HEAD + levels)
        self.wait_for_file("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Dark Knight|10|0\n")
        fill, badge = self.first_badge()
        self.assertEqual(fill, VIOLET, "level 1 of 10, not at the cap")
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read("saves/rpg_save.dat"), "CLASS_COUNT 1\nCLASS Dark Knight|10|0\n")
        self.k.start()
        self.click(*CLASSES_TAB)
        again, badge_again = self.first_badge()
        self.assertEqual(again, fill)
        self.assertTrue(badge_again == badge, "the same level after a restart")
        self.assertEqual(self.k.close(), 0)

    def test_a_name_typed_on_a_french_keyboard_is_kept_as_utf8_and_drawn(self):
        if not shutil.which("setxkbmap"):
            self.skipTest("setxkbmap is not installed")
        self.k.start()
        subprocess.run(["setxkbmap", "fr"], env=self.k.env(), check=True)
        self.click(*CLASSES_TAB)
        self.click(*ADD_NEW_CLASS)
        self.click(*NAME_BOX)
        for key in ("eacute", "egrave", "ccedilla", "agrave", "a", "z"):
            self.k.key(key, hold=0.15)
        self.click(*ADD_CLASS_AND_FILE)
        name = "\u00e9\u00e8\u00e7\u00e0az"
        self.wait_for_file("saves/rpg_save.dat", f"CLASS_COUNT 1\nCLASS {name}|10|0\n")
        self.assertTrue(self.k.exists(f"levels/{name}_levels.txt"), "a level file of the name in UTF-8")
        # Drawn with its letters: another class whose name has '?' in their places looks different.
        self.add_class("????az")
        self.wait_for_file("saves/rpg_save.dat", f"CLASS_COUNT 2\nCLASS {name}|10|0\nCLASS ????az|10|0\n")
        letters, marks = self.name_pixels(0), self.name_pixels(1)
        self.assertTrue(any(letters), "the name shows")
        self.assertNotEqual(letters, marks, "letters, not question marks")
        self.assertEqual(self.k.close(), 0)

    def test_a_name_with_parent_folders_writes_only_inside_levels(self):
        self.k.start()
        self.click(*CLASSES_TAB)
        self.add_class("../../Outside")
        self.wait_for_file("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS ../../Outside|10|0\n")
        self.assertTrue(self.k.exists("levels/.._.._outside_levels.txt"))
        self.assertEqual(self.k.close(), 0)
        parent = os.path.dirname(self.k.dir)
        for folder in (self.k.dir, parent):
            self.assertEqual([n for n in os.listdir(folder) if "outside" in n.lower()], [], folder)
        self.assertEqual(sorted(os.listdir(self.k.path("levels"))), [".._.._outside_levels.txt"])

    def test_a_class_is_fed_reloaded_and_deleted(self):
        self.k.write("saves/player_stats.txt", "0 500 0")
        self.k.write("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Ranger|4|0\n")
        self.k.start()
        self.click(*CLASSES_TAB)
        self.click(*FIRST_ROW)
        self.click(*AMOUNT_BOX)
        self.k.type("150")
        self.click(*PLUS_ADD)
        self.wait_for_file("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Ranger|4|150\n")
        self.click(*AMOUNT_BOX)  # the button took the focus away
        self.k.type("0")  # 1500 is more than the 350 left: it stops at 0
        self.click(*MINUS_SUB)
        self.wait_for_file("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Ranger|4|0\n")
        self.click(*PLUS_ADD)
        self.wait_for_file("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Ranger|4|500\n")

        # The level-2 cell turns green once the edited file is reloaded.
        cell = (422 + 114 + 100, 386 + 50)
        self.assertEqual(self.k.pixel(*cell), (24, 24, 44))
        self.k.write("levels/ranger_levels.txt", "Level 1: 0\nLevel 2: 100\n")
        self.click(*RELOAD)
        self.assertEqual(self.k.wait_for_pixel(*cell, (26, 48, 24)), (26, 48, 24))

        self.click(794, 493)  # "Delete Class" below one row of cells
        self.wait_for_file("saves/rpg_save.dat", "CLASS_COUNT 0\n")
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read("saves/rpg_save.dat"), "CLASS_COUNT 0\n")
        self.assertTrue(self.k.exists("levels/ranger_levels.txt"))


if __name__ == "__main__":
    unittest.main()
