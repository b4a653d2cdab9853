"""Chain quests end to end: a chain of three steps typed into the creation modal, only its first
step open, completing it opens the second, and the chain file holds the exact blocks."""
import re
import time
import unittest

from kvdrive import E2ETest, near, sidebar_tab, quest_subtab

CHAINS = "saves/chain_quests.txt"
QUESTS_TAB = sidebar_tab("Quests")
CHAIN_SUBTAB = quest_subtab("Chain Quests")
NEW_CHAIN = (530, 547)
CHAIN_NAME_BOX = (450, 133)
STEP_NAME = (450, 216)
ADD_STEP = (450, 410)
CREATE_CHAIN = (311, 533)
FIRST_CARD = (500, 220)
# A straight chain's boxes: x 455, rows 110 apart from y 282; a point of each box's plain fill and
# the first box's completion box.
NODE_FILL = [(555, 338), (555, 448), (555, 558)]
FIRST_DONE_BOX = (587, 332)
OPEN, LOCKED = (33, 33, 57), (24, 24, 44)


def node(name, desc, cp, xp, done, parents):
    return f"NODE\nname={name}\ndesc={desc}\ncp={cp}\nxp={xp}\ndone={done}\nparents={parents}\n---\n"


def chain_file(first_done, chain_id):
    return (f"# Kestovar Chain Quests\nCHAIN\nid={chain_id}\nname=The Lost Heir\n"
            + node("Find the letter", "", 20, 40, first_done, "")
            + node("Meet the courier", "At the old mill", 0, 50, 0, "0")
            + node("Return home", "", 0, 0, 0, "1")
            + "ENDCHAIN\n")


class ChainQuestTest(E2ETest):
    def wait_for(self, text, timeout=10):
        self.assertEqual(self.k.wait_for_file(CHAINS, text, timeout), text)

    def assertNear(self, got, want, what):
        self.assertTrue(near(got, want), f"{what}: {got}, want {want}")

    def add_step(self, fields):
        """Fills the step fields in Tab order (None skips a field) and adds the step."""
        self.k.click(*STEP_NAME)
        for i, text in enumerate(fields):
            if i:
                self.k.key("Tab")
            if text:
                self.k.type(text)
        self.k.click(*ADD_STEP)

    def test_create_a_chain_and_complete_its_first_step(self):
        self.k.start()
        self.k.click(*QUESTS_TAB)
        self.k.click(*CHAIN_SUBTAB)
        self.k.click(*NEW_CHAIN)
        time.sleep(0.4)
        self.k.click(*CHAIN_NAME_BOX)
        self.k.type("The Lost Heir")
        self.add_step(["Find the letter", None, "2x0", "40"])  # the CP field keeps the digits only
        self.add_step(["Meet the courier", "At the old mill", None, "50"])
        self.add_step(["Return home"])
        self.k.click(*CREATE_CHAIN)
        made = self.k.wait_for_file(CHAINS, lambda t: "\nid=" in t) or ""
        chain_id = re.search(r"\nid=([0-9a-z]+)\n", made).group(1)  # made once, kept from then on
        self.wait_for(chain_file(0, chain_id))

        self.k.click(*FIRST_CARD)
        self.k.xdo("mousemove", "0", "0")
        for (cx, cy), want, what in zip(NODE_FILL, (OPEN, LOCKED, LOCKED), ("first", "second", "third")):
            self.assertNear(self.k.wait_for_pixel(cx, cy, lambda c: near(c, want)), want, f"the {what} step")

        self.k.click(*FIRST_DONE_BOX)
        self.wait_for(chain_file(1, chain_id))
        self.k.xdo("mousemove", "0", "0")
        self.assertNear(self.k.wait_for_pixel(*NODE_FILL[1], lambda c: near(c, OPEN)), OPEN, "the second step opens")
        self.assertNear(self.k.pixel(*NODE_FILL[2]), LOCKED, "the third stays locked")
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read(CHAINS), chain_file(1, chain_id), "nothing more written at exit")


if __name__ == "__main__":
    unittest.main()
