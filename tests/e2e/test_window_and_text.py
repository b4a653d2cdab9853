"""The window as the user left it, and names in any script: a window moved, resized and put full
screen opens so again after a restart, one whose place is off every screen opens at the default, and
Japanese and Korean names in the quest list and on routine cards draw as letters, not boxes."""
import os
import shutil
import subprocess
import tempfile
import unittest

from kvdrive import E2ETest, poll, sidebar_tab

SCREEN = (1600, 1000)  # the session's Xvfb
QUESTS_TAB = sidebar_tab("Quests")
NAME_W, NAME_H = 200, 18
QUEST_NAME = (240, 196 + 8 - 2)  # the first quest card's name, in canvas units
QUEST_STEP = 58
ROUTINE_NAME = (76 + 46, 112 + 10 - 2)
ROUTINE_STEP = 104
# Each name, then the same characters in another order: as boxes the two would look the same.
QUEST_NAMES = ("\u6771\u4eac\u30bf\u30ef\u30fc", "\u30ef\u30bf\u4eac\u30fc\u6771",  # 東京タワー
               "\uc11c\uc6b8 \ud55c\uac15", "\ud55c\uac15 \uc11c\uc6b8")  # 서울 한강
ROUTINE_NAMES = ("\uc544\uce68 \uc0b0\ucc45", "\uc0b0\ucc45 \uc544\uce68",  # 아침 산책
                 "\u5bdd\u308b\u524d\u306e\u8aad\u66f8", "\u8aad\u66f8\u306e\u524d\u5bdd\u308b")  # 寝る前の読書


def quest(name):
    return (f"QUEST\nname={name}\ndesc=\ncp=10\nxp=20\ndone=0\ntype=0\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n"
            "---\n")


def routine(name):
    return f"ROUTINE\nname={name}\nnote=\nrule=every day\nxp=10\ncp=0\nstart=2024-01-01\n---\n"


class WindowPlaceTest(E2ETest):
    def state(self):
        path = os.path.join(self.k.state, "kestovar", "window")
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read()

    def wait_geometry(self, want):
        return poll(self.k.geometry, lambda g: all(w is None or g[i] == w for i, w in enumerate(want)), 10)

    def test_size_place_and_full_screen_come_back_after_a_restart(self):
        k = self.k
        k.start()
        k.xdo("windowsize", k.wid, "1000", "700")
        k.xdo("windowmove", k.wid, "300", "150")
        self.assertEqual(self.wait_geometry((300, 150, 1000, 700)), (300, 150, 1000, 700))
        self.assertEqual(k.close(), 0)
        self.assertEqual(self.state(), "size 1000 700\nposition 300 150\nfullscreen no\n")

        k.start()
        self.assertEqual(self.wait_geometry((300, 150, 1000, 700)), (300, 150, 1000, 700), "where it was left")
        k.key("F11")
        self.assertEqual(self.wait_geometry((None, None) + SCREEN)[2:], SCREEN)
        self.assertEqual(k.close(), 0)
        self.assertEqual(self.state(), "size 1000 700\nposition 300 150\nfullscreen yes\n",
                         "the windowed size and place, and full screen")

        k.start()
        self.assertEqual(self.wait_geometry((None, None) + SCREEN)[2:], SCREEN, "full screen again")
        k.key("F11")
        self.assertEqual(self.wait_geometry((300, 150, 1000, 700)), (300, 150, 1000, 700), "and back from it")
        # Under a window manager a window is placed by its frame's corner: the frame is what is kept.
        subprocess.run(["xprop", "-id", k.wid, "-f", "_NET_FRAME_EXTENTS", "32c", "-set", "_NET_FRAME_EXTENTS",
                        "4, 4, 28, 4"], env=k.env(), check=True)
        self.assertEqual(k.close(), 0)
        self.assertEqual(self.state(), "size 1000 700\nposition 296 122\nfullscreen no\n")

    def test_a_place_off_every_screen_opens_at_the_default(self):
        k = self.k
        os.makedirs(os.path.join(k.state, "kestovar"))
        with open(os.path.join(k.state, "kestovar", "window"), "w") as f:
            f.write("size 1000 700\nposition 5000 4000\nfullscreen yes\n")  # a screen since unplugged
        k.start()
        x, y, w, h = self.wait_geometry((None, None, 1440, 960))
        self.assertEqual((w, h), (1440, 960))
        self.assertTrue(0 <= x < SCREEN[0] and 0 <= y < SCREEN[1], (x, y))
        self.assertEqual(k.close(), 0)


class NamesInAnyScriptTest(E2ETest):
    def setUp(self):
        super().setUp()
        if not shutil.which("fc-list") or not subprocess.run(["fc-list", ":charset=6771 c11c"], capture_output=True,
                                                                text=True).stdout.strip():
            self.skipTest("no font on this system has Japanese and Korean (make test installs fonts-wqy-microhei)")

    def region(self, shot, box):
        """The grey levels of a canvas box on a screenshot of the display, row by row."""
        x, y, w, h = box
        sx, sy = self.k.to_window(x, y)
        _, _, ww, wh = self.k.geometry()
        s = min(ww / 900, wh / 600)
        pw, ph = int(w * s), int(h * s)
        raw = subprocess.run(["convert", shot, "-crop", f"{pw}x{ph}+{sx}+{sy}", "-depth", "8", "gray:-"],
                             capture_output=True, check=True).stdout
        return [raw[r * pw:(r + 1) * pw] for r in range(ph)]

    def names_differ(self, first, step, count):
        fd, shot = tempfile.mkstemp(suffix=".png")
        os.close(fd)
        try:
            self.k.screenshot(shot)
            boxes = [self.region(shot, (first[0], first[1] + step * i, NAME_W, NAME_H)) for i in range(count)]
        finally:
            os.unlink(shot)
        for i in range(0, count, 2):
            a, b = boxes[i], boxes[i + 1]
            # Cards lie at other fractions of a pixel: the best match over small shifts is compared.
            least = min(sum(1 for y in range(2, len(a) - 2) for x in range(2, len(a[y]) - 2)
                            if abs(a[y][x] - b[y + dy][x + dx]) > 60)
                        for dx in range(-2, 3) for dy in range(-2, 3))
            self.assertGreater(least, 30, f"card {i} and card {i + 1} look the same: boxes, not letters")

    def test_japanese_and_korean_names_in_the_quest_list_and_on_routine_cards(self):
        k = self.k
        k.write("saves/quest_save.txt", "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n" +
                "".join(quest(n) for n in QUEST_NAMES))
        k.write("saves/routines.txt", "# Kestovar Routines\n\n" + "".join(routine(n) for n in ROUTINE_NAMES))
        k.start()
        k.click(*QUESTS_TAB)
        self.names_differ(QUEST_NAME, QUEST_STEP, len(QUEST_NAMES))
        k.key("r")
        self.names_differ(ROUTINE_NAME, ROUTINE_STEP, len(ROUTINE_NAMES))
        self.assertEqual(k.close(), 0)


if __name__ == "__main__":
    unittest.main()
