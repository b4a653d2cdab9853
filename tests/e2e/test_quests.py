"""The quest journal end to end: a story quest typed into the create modal, completed from the list,
and still there after a restart."""
import re
import time
import unittest

from kvdrive import E2ETest, near, sidebar_tab, quest_subtab

JOURNAL = "saves/quest_save.txt"
HEADER = "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
QUESTS_TAB = sidebar_tab("Quests")
STORY_SUBTAB = quest_subtab("Story Quests")
NEW_STORY_QUEST = (530, 547)
FIRST_CHECK_BOX = (222, 223)
FIRST_CARD = (600, 242)
DONE_CARD = (10, 35, 18)
PANEL = (18, 18, 34)
TOAST_SPOT = (880, 531)  # right of the toast's text, inside its box once it has slid in


def block(done, quest_id):
    return (f"QUEST\nid={quest_id}\nname=Slay the dragon\ndesc=Before the harvest festival\ncp=120\nxp=45\n"
            f"done={done}\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n---\n")


class StoryQuestTest(E2ETest):
    def wait_for(self, text, timeout=10):
        self.assertEqual(self.k.wait_for_file(JOURNAL, text, timeout), text)

    def open_story_quests(self):
        self.k.click(*QUESTS_TAB)
        self.k.click(*STORY_SUBTAB)

    def test_create_complete_and_keep_a_story_quest(self):
        self.k.start()
        self.open_story_quests()
        self.k.click(*NEW_STORY_QUEST)
        time.sleep(0.4)
        self.k.type("Slay the dragon")
        self.k.key("Tab")
        self.k.type("Before the harvest festival")
        self.k.key("Tab")
        self.k.type("1-2a0")  # the CP field keeps the digits only
        self.k.key("Tab")
        self.k.type("45")
        self.k.key("Return")
        made = self.k.wait_for_file(JOURNAL, lambda t: "\nid=" in t) or ""
        quest_id = re.search(r"\nid=([0-9a-z]+)\n", made).group(1)  # made once, kept from then on
        self.wait_for(HEADER + block(0, quest_id))

        self.k.click(*FIRST_CHECK_BOX)
        self.wait_for(HEADER + block(1, quest_id))
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read(JOURNAL), HEADER + block(1, quest_id), "nothing more written at exit")

        self.k.start()
        self.open_story_quests()
        card = self.k.wait_for_pixel(*FIRST_CARD, lambda c: near(c, DONE_CARD))
        self.assertTrue(near(card, DONE_CARD), f"the completed card is listed: {card}")
        self.k.click(*FIRST_CHECK_BOX)
        self.wait_for(HEADER + block(0, quest_id))
        self.assertEqual(self.k.close(), 0)

    def test_characters_a_tool_types_through_a_spare_key_arrive(self):
        # On a US layout xdotool, as text expanders and password managers do, binds each character the
        # layout lacks to a spare keycode for a moment: what the key meant is what it meant then.
        self.k.start()
        self.open_story_quests()
        self.k.click(*NEW_STORY_QUEST)
        name = "Stra\u00dfe \u00e9t\u00e9 \u00df\u00e9\u00df"
        self.k.type(name)
        self.k.key("Return")
        journal = self.k.wait_for_file(JOURNAL, lambda t: "\nname=" in t) or ""
        self.assertIn(f"\nname={name}\n", journal)
        self.assertEqual(self.k.close(), 0)

    def test_toast_is_blended_over_the_page_not_darkened(self):
        self.k.write(JOURNAL, HEADER + block(0, "q1"))
        self.k.start()
        self.open_story_quests()
        # The page under the toast's spot, before the toast.
        before = self.k.wait_for_pixel(*TOAST_SPOT, PANEL)
        self.k.click(*FIRST_CHECK_BOX)
        self.wait_for(HEADER + block(1, "q1"))
        a = 165 / 255
        want = [round(c * a + b * (1 - a)) for c, b in zip((40, 170, 80), before)]
        after = self.k.wait_for_pixel(*TOAST_SPOT, lambda c: all(abs(g - e) <= 4 for g, e in zip(c, want)))
        for got, exp in zip(after, want):
            self.assertLessEqual(abs(got - exp), 4, f"toast pixel {after}, want {tuple(want)} over {before}")
        self.assertEqual(self.k.close(), 0)


if __name__ == "__main__":
    unittest.main()
