"""The quest journal end to end: a story quest typed into the create modal, completed from the list,
and still there after a restart."""
import os
import subprocess
import tempfile
import time
import unittest

from kvdrive import E2ETest

JOURNAL = "saves/quest_save.txt"
HEADER = "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
QUESTS_TAB = (96, 321)
STORY_SUBTAB = (447, 175)
NEW_STORY_QUEST = (530, 547)
FIRST_CHECK_BOX = (222, 223)
FIRST_CARD = (600, 242)


def block(done):
    return ("QUEST\nname=Slay the dragon\ndesc=Before the harvest festival\ncp=120\nxp=45\n"
            f"done={done}\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n---\n")


class StoryQuestTest(E2ETest):
    def wait_for(self, text, timeout=10):
        deadline = time.time() + timeout
        got = None
        while time.time() < deadline:
            if self.k.exists(JOURNAL):
                got = self.k.read(JOURNAL)
                if got == text:
                    return
            time.sleep(0.1)
        self.assertEqual(got, text)

    def pixel(self, cx, cy):
        """The colour on screen at a canvas point, from a screenshot of the whole display."""
        fd, shot = tempfile.mkstemp(suffix=".png")
        os.close(fd)
        self.addCleanup(os.unlink, shot)
        self.k.screenshot(shot)
        sx, sy = self.k.to_window(cx, cy)
        out = subprocess.run(["convert", shot, "-crop", f"1x1+{sx}+{sy}", "-depth", "8", "txt:-"],
                             capture_output=True, text=True, check=True).stdout
        # "0,0: (10,35,18)  #0A2312  srgb(10,35,18)"
        rgb = out.splitlines()[-1].split("(", 1)[1].split(")", 1)[0]
        return tuple(int(float(v)) for v in rgb.split(",")[:3])

    # A busy machine may stall a frame past kvdrive's short taps: hold keys and buttons longer.
    def key(self, name):
        self.k.key(name, hold=0.35)

    def click(self, cx, cy):
        sx, sy = self.k.to_window(cx, cy)
        self.k.xdo("mousemove", str(sx), str(sy))
        time.sleep(0.1)
        self.k.xdo("mousedown", "1")
        time.sleep(0.35)
        self.k.xdo("mouseup", "1")
        time.sleep(0.15)

    def type_text(self, text):
        """Types in short bursts: a frame that stalls on a busy machine takes at most 16 characters."""
        for i in range(0, len(text), 6):
            self.k.type(text[i:i + 6])
            time.sleep(0.2)

    def open_story_quests(self):
        self.click(*QUESTS_TAB)
        self.click(*STORY_SUBTAB)

    def test_create_complete_and_keep_a_story_quest(self):
        self.k.start()
        self.open_story_quests()
        self.click(*NEW_STORY_QUEST)
        time.sleep(0.4)
        self.type_text("Slay the dragon")
        self.key("Tab")
        self.type_text("Before the harvest festival")
        self.key("Tab")
        self.type_text("1-2a0")  # the CP field keeps the digits only
        self.key("Tab")
        self.type_text("45")
        self.key("Return")
        self.wait_for(HEADER + block(0))

        self.click(*FIRST_CHECK_BOX)
        self.wait_for(HEADER + block(1))
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read(JOURNAL), HEADER + block(1), "nothing more written at exit")

        self.k.start()
        self.open_story_quests()
        time.sleep(0.3)
        r, g, b = self.pixel(*FIRST_CARD)
        self.assertLessEqual(abs(r - 10) + abs(g - 35) + abs(b - 18), 6, "the completed card is listed")
        self.click(*FIRST_CHECK_BOX)
        self.wait_for(HEADER + block(0))
        self.assertEqual(self.k.close(), 0)


if __name__ == "__main__":
    unittest.main()
