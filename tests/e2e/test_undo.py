"""History and undo end to end: changes leave their lines in the machine's log, Ctrl+Z puts a deleted
quest back byte for byte, and a held key is one line."""
import time
import unittest

from kvdrive import E2ETest, sidebar_tab

JOURNAL = "saves/quest_save.txt"
QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
FIRST_DELETE = (200 + 570 + 43, 196 + 30 + 11)


def kinds(text):
    return [line.split("\t")[1] for line in text.splitlines() if "\t" in line]


class UndoTest(E2ETest):
    def click(self, pos):
        self.k.click(*pos, hold=0.3)

    def test_a_deleted_quest_comes_back_byte_for_byte(self):
        self.k.start()
        self.click(QUESTS_TAB)
        self.click(GENERATE_QUEST)
        self.click(GENERATE_QUEST)
        two = self.k.wait_for_file(JOURNAL, lambda t: t.count("QUEST\n") == 2)
        self.assertEqual(two.count("QUEST\n"), 2)
        self.click(FIRST_DELETE)
        one = self.k.wait_for_file(JOURNAL, lambda t: t.count("QUEST\n") == 1)
        self.assertEqual(one.count("QUEST\n"), 1)
        self.k.key("z", hold=0.3, mods=("ctrl",))
        self.assertEqual(self.k.wait_for_file(JOURNAL, two), two, "byte for byte as before the delete")
        self.assertEqual(kinds(self.k.read_log()), ["quest_generated", "quest_generated", "quest_deleted", "undo"])
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read(JOURNAL), two)

    def test_a_held_key_is_one_line(self):
        self.k.write("saves/player_stats.txt", "3 100 7")
        self.k.start()
        self.k.key("o", hold=0.3)      # player edit, on LEVEL
        self.k.key("Down", hold=0.2)   # XP
        self.k.key("Right", hold=1.0)
        self.k.key("o", hold=0.3)
        self.assertEqual(self.k.close(), 0)
        lines = [l for l in self.k.read_log().splitlines() if l]
        self.assertEqual(kinds("\n".join(lines)), ["xp"], lines)
        fields = dict(f.split("=", 1) for f in lines[0].split("\t")[2:])
        self.assertEqual(fields["from"], "100")
        self.assertEqual(fields["to"], self.k.read("saves/player_stats.txt").split()[1])


if __name__ == "__main__":
    unittest.main()
