"""The quest generator end to end: "Generate Quest" appends a quest whose values lie in their ranges,
the builder makes a quest of two objectives, and the target picker adds an entry to a word list."""
import os
import struct
import time
import unittest

from kvdrive import E2ETest, sidebar_tab

JOURNAL = "saves/quest_save.txt"
MOBS = "quests/mobs.txt"
MOBS_HEADER = ("# Kestovar Quest Generator - Mobs\n# One entry per line. Lines starting with # are ignored.\n"
               "#\n")

QUESTS_TAB = sidebar_tab("Quests")
NEW_QUEST = (360, 547)
GENERATE_QUEST = (697, 547)
NAME_FIELD = (450, 94)
NEXT_TYPE = (718, 327)
AMOUNT_FIELD = (594, 388)
CHOOSE = (399, 388)
ADD_OBJECTIVE = (450, 431)
CREATE_QUEST = (306, 575)
PICKER_NEW_ENTRY = (400, 181)
PICKER_ADD = (736, 181)
PICKER_CLOSE = (767, 91)

TYPES = {"Kill": "count", "Collect": "count", "Visit": "place", "Deliver": "count", "Defend": "timed",
         "Escort to": "place", "Boss": "boss", "Mine": "count", "Fish": "count", "Farm": "count",
         "Custom": "custom"}
COUNT = {0: (3, 10), 1: (4, 16), 2: (6, 22), 3: (8, 28), 4: (10, 34)}
HOURS = {0: (30, 89), 1: (48, 142), 2: (66, 195), 3: (84, 249), 4: (102, 302)}
TITLES = {"Goblin Extermination", "Lost Supplies", "Ancient Discovery", "Dangerous Hunt", "Forest Patrol",
          "Crystal Recovery"}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def scaled(base, diff):
    """base times the difficulty multiplier, in single precision, truncated."""
    m = f32(f32(diff * f32(0.6)) + 1.0)
    return int(f32(base * m))


def blocks(journal):
    """The journal's quests as dicts of their key=value lines."""
    out, cur = [], None
    for line in journal.split("\n"):
        if line == "QUEST":
            cur = {}
        elif line == "---" and cur is not None:
            out.append(cur)
            cur = None
        elif cur is not None and "=" in line:
            key, value = line.split("=", 1)
            cur[key] = value
    return out


class QuestGeneratorTest(E2ETest):
    def click(self, point):
        self.k.click(*point, hold=0.35)

    def key(self, name):
        self.k.key(name, hold=0.3)

    def wait_for(self, rel, done, timeout=10):
        """Polls a file until done(text) holds; returns the text."""
        text = self.k.wait_for_file(rel, done, timeout)
        self.assertTrue(text is not None and done(text), f"{rel} never came right; last read:\n{text}")
        return text

    def open_quests(self):
        self.click(QUESTS_TAB)

    def test_generate_quest_appends_a_quest_in_range(self):
        self.k.write("saves/player_stats.txt", "10 0 0")
        self.k.start()
        self.open_quests()
        self.click(GENERATE_QUEST)
        journal = self.wait_for(JOURNAL, lambda t: len(blocks(t)) == 1)
        q = blocks(journal)[0]

        self.assertEqual((q["type"], q["gen"], q["done"], q["ritems"]), ("0", "1", "0", "0"))
        number, title = q["name"].split(": ", 1)
        self.assertEqual(number, "Quest 1")
        self.assertIn(title, TITLES)
        lvl, diff, objs = int(q["lvl"]), int(q["diff"]), int(q["objs"])
        self.assertTrue(5 <= lvl <= 15, "the window of level 10")
        self.assertIn(diff, range(5))
        self.assertIn(objs, range(1, 5))
        for i in range(objs):
            kind = TYPES[q[f"o{i}t"]]
            amount = int(q[f"o{i}a"])
            self.assertEqual(q[f"o{i}p"], "0")
            if kind == "count":
                self.assertTrue(COUNT[diff][0] <= amount <= COUNT[diff][1], amount)
            elif kind == "timed":
                self.assertTrue(HOURS[diff][0] <= amount <= HOURS[diff][1], amount)
            elif kind in ("place", "boss"):
                self.assertEqual(amount, 1)
            if kind != "custom":
                self.assertIn(q[f"o{i}g"], q["desc"], "the description joins the objectives")
        self.assertEqual(q["desc"].count("  +  "), objs - 1)
        xp, cp = int(q["xp"]), int(q["cp"])
        self.assertTrue(scaled(8 * lvl + 10, diff) <= xp < scaled(8 * lvl + 10, diff) + lvl + 10, xp)
        self.assertTrue(scaled(4 * lvl + 10, diff) <= cp < scaled(4 * lvl + 10, diff) + lvl // 2 + 10, cp)
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read(JOURNAL), journal, "nothing more written at exit")

    def test_builder_creates_a_quest_with_two_objectives(self):
        self.k.start()
        self.open_quests()
        self.click(NEW_QUEST)
        self.click(NAME_FIELD)
        self.k.type("Slay goblins")
        self.click(AMOUNT_FIELD)
        for _ in range(3):
            self.key("BackSpace")
        self.k.type("12")
        self.click(ADD_OBJECTIVE)
        for _ in range(6):
            self.click(NEXT_TYPE)  # to "Boss"
        self.click(ADD_OBJECTIVE)
        self.click(CREATE_QUEST)
        q = blocks(self.wait_for(JOURNAL, lambda t: len(blocks(t)) == 1))[0]

        self.assertEqual(q["name"], "Slay goblins")
        self.assertEqual((q["type"], q["gen"], q["lvl"], q["diff"], q["objs"], q["desc"]),
                         ("0", "1", "4", "1", "2", ""))
        self.assertEqual([q[f"o0{k}"] for k in "tgapc"], ["Kill", "Zombie", "12", "0", ""])
        self.assertEqual([q[f"o1{k}"] for k in "tgapc"], ["Boss", "Ancient Dragon", "1", "0", ""])
        self.assertTrue(67 <= int(q["xp"]) <= 80 and 41 <= int(q["cp"]) <= 52, "suggested for level 4 on Normal")
        self.assertEqual(self.k.close(), 0)

    def test_adding_goblin_in_the_picker_tidies_the_list_and_selects_it(self):
        self.k.start()
        self.assertEqual(self.k.read(MOBS), MOBS_HEADER + "Dragon\nGoblin\nSkeleton\nWolf\nZombie\n",
                         "seeded on the first start as the tidy-up leaves it")
        self.open_quests()
        self.click(NEW_QUEST)
        self.click(CHOOSE)
        self.click(PICKER_NEW_ENTRY)
        self.k.type("goblin")
        self.click(PICKER_ADD)
        self.wait_for(MOBS, lambda t: t == MOBS_HEADER + "Dragon\nGoblin\nSkeleton\nWolf\nZombie\n")
        # The frame that wrote the file is still syncing and reading it back; a click sent while it
        # stalls could come and go within one later frame.
        time.sleep(1.0)
        self.click(PICKER_CLOSE)
        self.click(ADD_OBJECTIVE)
        self.click(CREATE_QUEST)
        q = blocks(self.wait_for(JOURNAL, lambda t: len(blocks(t)) == 1))[0]
        self.assertEqual((q["o0t"], q["o0g"]), ("Kill", "Goblin"))
        self.assertEqual(self.k.close(), 0)
        self.assertEqual([n for n in os.listdir(self.k.path("quests")) if n.endswith(".tmp")], [])


if __name__ == "__main__":
    unittest.main()
