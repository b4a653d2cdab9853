"""The shell end to end: start-up on empty folders, Escape, F11, closing and the exit saves."""
import shutil
import subprocess
import unittest

from kvdrive import E2ETest, poll

HEADER = (14, 14, 28)
BAR = (4, 4, 10)


class ShellTest(E2ETest):
    def test_closing_writes_the_character_files_with_the_defaults(self):
        self.k.start()
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read("saves/player_stats.txt"), "4 1673 1650")
        self.assertEqual(self.k.read("saves/attributes.txt"), "0 " * 6)
        self.assertEqual(self.k.read("saves/skills.txt"), "0 " * 22)
        self.assertEqual(self.k.read("saves/stats.txt"), "0 " * 12)

    def test_escape_does_not_close_the_window(self):
        self.k.start()
        self.k.key("Escape")
        self.k.key("Escape")
        # Taken in order before the Down that shows Attributes as the active tab.
        self.k.key("Down")
        self.assertEqual(self.k.wait_for_pixel(150, 118 + 46 + 30, (33, 33, 57)), (33, 33, 57))
        self.assertTrue(self.k.running())
        self.assertEqual(self.k.close(), 0)

    def test_values_read_at_start_are_written_back_at_close(self):
        self.k.write("saves/player_stats.txt", "7")
        self.k.write("saves/stats.txt", "5 -3\n")
        self.k.start()
        self.k.close()
        self.assertEqual(self.k.read("saves/player_stats.txt"), "7 1673 1650")
        self.assertEqual(self.k.read("saves/stats.txt"), "5 -3 " + "0 " * 10)

    def test_without_a_saves_folder_nothing_is_created(self):

        shutil.rmtree(self.k.path("saves"))
        self.k.start()
        self.assertEqual(self.k.close(), 0)
        self.assertFalse(self.k.exists("saves"))


    def wait_size(self, want, timeout=5):
        return poll(lambda: tuple(self.k.geometry()[2:]), want, timeout)

    def test_f11_fills_the_screen_and_returns_to_1440_by_960(self):
        self.k.start()
        screen = tuple(int(v) for v in subprocess.run(["xdotool", "getdisplaygeometry"], env=self.k.env(),
                                                      capture_output=True, text=True, check=True).stdout.split())
        self.k.key("F11")
        self.assertEqual(self.wait_size(screen), screen)
        # The picture follows at once: the canvas fills the screen's height, with bars at the sides.
        self.assertEqual(self.k.wait_for_pixel(880, 100, HEADER), HEADER)
        self.assertEqual(self.k.wait_for_pixel(-10, 300, BAR), BAR)
        self.k.key("F11")
        self.assertEqual(self.wait_size((1440, 960)), (1440, 960))
        self.assertEqual(self.k.wait_for_pixel(880, 100, HEADER), HEADER)
        self.assertEqual(self.k.close(), 0)


if __name__ == "__main__":
    unittest.main()
