"""The real program against files it must not lose or wait on: run as an ordinary user on a journal
and a class save it cannot read, with a pipe and an endless device in place of data files, and with
no display at all.
"""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from kvdrive import E2ETest, error_red, sidebar_tab

QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
TOAST_SPOT = (880, 531)  # inside the toast once it has slid in, right of any text
NOBODY = 65534

JOURNAL = ("# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n" +
           "".join(f"QUEST\nname=Mine {i}\ndesc=\ncp=1\nxp=2\ndone=0\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\n"
                   f"ritems=0\n---\n" for i in range(11)))
CLASSES = "CLASS_COUNT 2\nCLASS Ranger|5|10\nCLASS Smith|20|0\n"


class HostileFilesTest(E2ETest):
    def test_files_it_cannot_read_stay_byte_for_byte(self):
        self.k.write("saves/quest_save.txt", JOURNAL)
        self.k.write("saves/rpg_save.dat", CLASSES)
        user, cmd = None, None
        if os.geteuid() == 0:
            # Root reads every file: the program runs as an ordinary user who owns the folder, from a copy
            # that user can reach wherever the checkout is (a clone under a folder only root may enter).
            user = NOBODY
            for top, dirs, files in os.walk(self.k.dir):
                for name in [top] + [os.path.join(top, n) for n in dirs + files]:
                    os.chown(name, NOBODY, NOBODY)
            os.chmod(self.k.dir, 0o755)
            bin_dir = tempfile.mkdtemp(prefix="kv-bin.")
            self.addCleanup(shutil.rmtree, bin_dir, ignore_errors=True)
            os.chmod(bin_dir, 0o755)
            cmd = [os.path.join(bin_dir, "kestovar")]
            shutil.copy2(os.path.abspath(self.k.bin), cmd[0])
            os.chmod(cmd[0], 0o755)
        os.chmod(self.k.path("saves/quest_save.txt"), 0)
        os.chmod(self.k.path("saves/rpg_save.dat"), 0)
        self.k.start(cmd=cmd, user=user, extra_env={"HOME": self.k.dir})

        # The start-up toast that names the journal goes first.
        self.k.click(*QUESTS_TAB)
        self.assertFalse(error_red(self.k.wait_for_pixel(*TOAST_SPOT, lambda c: not error_red(c))), "no toast")
        self.k.click(*GENERATE_QUEST)
        self.assertTrue(error_red(self.k.wait_for_pixel(*TOAST_SPOT, error_red)), "the error toast came up")
        self.assertEqual(self.k.close(), 0)

        os.chmod(self.k.path("saves/quest_save.txt"), 0o644)
        os.chmod(self.k.path("saves/rpg_save.dat"), 0o644)
        self.assertEqual(self.k.read("saves/quest_save.txt"), JOURNAL, "the journal was not replaced")
        self.assertEqual(self.k.read("saves/rpg_save.dat"), CLASSES, "the class save outlived the exit save")
        self.assertEqual([n for n in os.listdir(self.k.path("saves")) if n.endswith(".tmp")], [])

    def test_a_pipe_and_an_endless_device_neither_hang_nor_spin(self):
        os.mkfifo(self.k.path("saves/player_stats.txt"))
        os.symlink("/dev/zero", self.k.path("saves/quest_save.txt"))
        self.k.start()
        self.k.click(*QUESTS_TAB)
        # Drawing goes on: the Quests tab shows where Stats was.
        self.assertNotEqual(self.k.wait_for_pixel(*QUESTS_TAB, lambda c: c != (18, 18, 34)), (18, 18, 34),
                            "the window draws")
        self.assertEqual(self.k.close(), 0, "closes normally")
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.k.path("saves/player_stats.txt")).st_mode))
        self.assertEqual(os.readlink(self.k.path("saves/quest_save.txt")), "/dev/zero")

    def test_without_a_display_it_says_so_and_exits_with_1(self):
        for display in (None, ":97"):
            env = dict(os.environ)
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
            if display:
                env["DISPLAY"] = display
            r = subprocess.run([os.path.abspath(self.k.bin)], cwd=self.k.dir, env=env, capture_output=True,
                               text=True, timeout=30, stdin=subprocess.DEVNULL)
            self.assertEqual(r.returncode, 1, display)
            self.assertEqual(r.stderr, "kestovar: cannot open a display\n", display)


if __name__ == "__main__":
    unittest.main()
