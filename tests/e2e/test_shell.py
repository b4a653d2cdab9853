"""The shell end to end: start-up on empty folders, Escape, closing and the exit saves."""
import shutil
import time
import unittest

from kvdrive import E2ETest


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
        time.sleep(0.5)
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


if __name__ == "__main__":
    unittest.main()
