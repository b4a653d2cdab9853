"""The real program on a read-only saves/ folder: edits and saves of every kind are tried, nothing in
the folder changes (not even its time stamps), no temporary is left, the program keeps reacting and
its exit saves fail quietly before a clean exit.

The folder is made read-only with a read-only bind mount in a mount namespace of the program's own
(chmod does not stop root); where that is not permitted the test is skipped.
"""
import os
import shutil
import subprocess
import time
import unittest

from kvdrive import E2ETest, error_red, sidebar_tab

# Run by sh in the program's namespace, with the program (or `true`) as $0.
READ_ONLY_SAVES = 'mount --bind saves saves && mount -o remount,bind,ro saves && exec "$0"'

OLD_FILES = {
    "saves/player_stats.txt": "7 120 42",
    "saves/stats.txt": "3 0 0 0 0 0 0 0 0 0 0 0 ",
    "saves/attributes.txt": "31 0 0 0 0 0 ",
    "saves/skills.txt": "150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
    "saves/rpg_save.dat": "CLASS_COUNT 1\nCLASS Ranger|5|0\n",
    "saves/quest_save.txt": "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n",
    "saves/chain_quests.txt": "# Kestovar Chain Quests\n",
    "saves/guild_save.txt": "# Kestovar Guild Register\nJOINED -1\n\n",
}
QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
TOAST_SPOT = (880, 531)  # inside the toast once it has slid in, right of any text
EDIT_BAR = (189, 137)  # right end of the Stats row: gold while an edit mode is on
GOLD = (178, 138, 42)


def in_namespace(*cmd):
    return ["unshare", "-m", "--propagation", "private", "sh", "-c", READ_ONLY_SAVES, *cmd]


class ReadOnlySavesTest(E2ETest):
    def setUp(self):
        super().setUp()
        if not shutil.which("unshare"):
            self.skipTest("unshare is not installed")
        probe = subprocess.run(in_namespace("sh", "-c", "! touch saves/probe 2>/dev/null"), cwd=self.k.dir,
                               capture_output=True, text=True)
        if probe.returncode != 0:
            self.skipTest(f"no read-only bind mount permitted here: {probe.stderr.strip() or probe.returncode}")

    def toggle_edit_mode(self, key, on):
        """Presses O or P until the sidebar's edit bar shows the mode on (or off): a key pressed while
        the first frames stall is lost."""
        for _ in range(3):
            self.k.key(key, hold=0.3)
            if (self.k.wait_for_pixel(*EDIT_BAR, lambda c: (c == GOLD) == on, timeout=5) == GOLD) == on:
                return
        self.fail(f"{key} never turned the edit mode {'on' if on else 'off'}")

    def state(self):
        """Each file in saves/ with its bytes and modification time."""
        out = {}
        for name in sorted(os.listdir(self.k.path("saves"))):
            p = self.k.path("saves/" + name)
            with open(p, "rb") as f:
                out[name] = (f.read(), os.stat(p).st_mtime_ns)
        return out

    def test_edits_and_saves_change_nothing_and_the_program_exits_cleanly(self):
        for rel, text in OLD_FILES.items():
            self.k.write(rel, text)
        before = self.state()
        self.k.start(cmd=in_namespace(os.path.abspath(self.k.bin)))

        # Player edit: a held arrow tries to save every frame.
        self.toggle_edit_mode("o", True)
        self.k.key("Down", hold=0.3)
        self.k.key("Right", hold=1.5)
        self.toggle_edit_mode("o", False)
        # Tab edit on Stats saves the three other character files.
        self.toggle_edit_mode("p", True)
        self.k.key("Right", hold=0.3)
        self.toggle_edit_mode("p", False)
        # A generated quest cannot be saved: the error toast comes up over the page.
        # The edits' own error toasts go first.
        self.k.click(*QUESTS_TAB)
        self.assertFalse(error_red(self.k.wait_for_pixel(*TOAST_SPOT, lambda c: not error_red(c))), "no toast")
        self.k.click(*GENERATE_QUEST)
        toast = self.k.wait_for_pixel(*TOAST_SPOT, error_red)
        self.assertTrue(self.k.running(), "the program keeps running")
        self.assertTrue(error_red(toast), f"the toast came up: the program still reacts ({toast})")

        self.assertEqual(self.state(), before, "nothing in saves/ changed, nothing was left there")
        self.assertEqual(self.k.close(), 0, "a clean exit although the exit saves fail")
        self.assertEqual(self.state(), before, "the exit saves changed nothing")


if __name__ == "__main__":
    unittest.main()
