"""Crash safety end to end: the real program is killed with SIGKILL at random moments while it saves
all the time (a held arrow in player edit rewrites the player file every frame; clicks on "Generate
Quest" rewrite the journal), and after every kill each data file must be whole: its old content or
a new one that follows from it. The change log only grows, by whole lines of the two kinds being
made. Other files must not change at all.

A kill between creating a save's temporary and renaming it leaves "<file>.<pid>.tmp" behind. Nothing
reads it: the next start loads the real file, and its first save of that file removes the leftover of
the process that no longer runs. The test counts those kills to show it really hit saves in flight.

KV_CRASH_KILLS sets the number of kills (30 by default; a few hundred for a long run) and
KV_CRASH_SEED the random seed, which is printed so that a failure can be replayed.
"""
import os
import random
import re
import sys
import time
import unittest

from kvdrive import E2ETest, sidebar_tab

KILLS = int(os.environ.get("KV_CRASH_KILLS", "30"))
PLAYER = "saves/player_stats.txt"
JOURNAL = "saves/quest_save.txt"
HISTORY_LINE = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d\t(xp|quest_generated)(\t[a-z_]+=[^\t\n]*)+\n")
QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
JOURNAL_HEADER = "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
# The journal is started afresh (while the program is down) before it nears its 200 quests.
JOURNAL_RESET_AT = 120
FOLDERS = ("saves", "levels", "quests", "data")

# One quest block exactly as the journal writer lays it out.
QUEST_HEAD = (r"QUEST\n(?:id=[0-9a-z]+\n)?name=[^\n]*\ndesc=[^\n]*\ncp=-?\d+\nxp=-?\d+\ndone=[01]\ntype=-?\d+\ngen=([01])\n"
              r"lvl=-?\d+\ndiff=[0-4]\nobjs=([0-4])\n")


def _take(pattern, text, pos, what):
    m = re.compile(pattern).match(text, pos)
    assert m, f"{what} at byte {pos}: {text[pos:pos + 80]!r}"
    return m


def journal_blocks(text):
    """The journal's quest blocks with their gen flags; fails on anything the writer would not have
    written whole."""
    assert text.startswith(JOURNAL_HEADER), f"journal header: {text[:80]!r}"
    blocks, pos = [], len(JOURNAL_HEADER)
    while pos < len(text):
        head = _take(QUEST_HEAD, text, pos, "quest block")
        end = head.end()
        for i in range(int(head.group(2))):
            end = _take(rf"o{i}t=[^\n]*\no{i}g=[^\n]*\no{i}a=-?\d+\no{i}p=-?\d+\no{i}c=[^\n]*\n", text, end,
                        f"objective {i}").end()
        rewards = _take(r"ritems=([0-3])\n", text, end, "reward count")
        end = rewards.end()
        for i in range(int(rewards.group(1))):
            end = _take(rf"r{i}=[^\n]*\n", text, end, f"reward item {i}").end()
        end = _take(r"---\n", text, end, "end of the block").end()
        blocks.append((text[pos:end], head.group(1) == "1"))
        pos = end
    return blocks


class CrashSafetyTest(E2ETest):
    def snapshot(self):
        """Every file in the data folders, by relative path."""
        files = {}
        for d in FOLDERS:
            for name in os.listdir(self.k.path(d)):
                rel = f"{d}/{name}"
                with open(self.k.path(rel), "rb") as f:
                    files[rel] = f.read()
        return files

    def player(self):
        text = self.k.read(PLAYER)
        m = re.fullmatch(r"(\d+) (\d+) (\d+)", text)
        self.assertIsNotNone(m, f"player file {text!r}")
        return tuple(int(v) for v in m.groups())

    def poll_player(self, seen):
        """Reads the player file while the program writes it: it must be whole at every moment."""
        level, xp, cp = self.player()
        self.assertEqual((level, cp), (self.level, self.cp))
        self.assertGreaterEqual(xp, seen, "the file went back")
        return xp

    def run_until_killed(self, rng):
        """Starts the program, holds Right on XP and clicks "Generate Quest" until a random moment,
        then kills it. Returns the hold time, the number of clicks and the highest XP seen; the hold
        time is None when the program never began to save (a key lost in a stalled first frame)."""
        self.k.start()
        self.k.click(*QUESTS_TAB)
        self.k.key("o", hold=0.3)
        self.k.key("Down", hold=0.3)
        gx, gy = self.k.to_window(*GENERATE_QUEST)
        self.k.xdo("mousemove", str(gx), str(gy))
        seen, clicks, held = self.xp, 0, None
        self.k.xdo("keydown", "Right")
        start = time.time()
        try:
            # The press itself saves one step: from then on the program is editing XP.
            while seen == self.xp and time.time() < start + 3:
                time.sleep(0.02)
                seen = self.poll_player(seen)
            if seen == self.xp:
                self.k.kill()
                return None, 0, seen
            kill_at = time.time() + rng.uniform(0.1, 3.5)
            while time.time() < kill_at:
                self.k.xdo("mousedown", "1")
                time.sleep(min(0.07, max(0.0, kill_at - time.time())))
                self.k.xdo("mouseup", "1")
                clicks += 1
                seen = self.poll_player(seen)
                time.sleep(min(rng.uniform(0.05, 0.25), max(0.0, kill_at - time.time())))
            held = time.time() - start
            self.k.kill()
        finally:
            self.k.xdo("keyup", "Right")
            self.k.xdo("mouseup", "1")
        return held, clicks, seen

    def check_after_kill(self, held, clicks, seen, others):
        level, xp, cp = self.player()
        self.assertEqual((level, cp), (self.level, self.cp), "level and CP are not being edited")
        # One step on the press, then per frame (at most 60 a second) 1, 10 after 3 s of holding, 100
        # after 5 s.
        most = 1 + int(60 * held + 5) * (1 if held <= 3.0 else 10 if held <= 5.0 else 100)
        self.assertTrue(max(self.xp, seen) <= xp <= self.xp + most,
                        f"XP {xp}: last seen {self.xp}, {seen} while held, at most {self.xp + most}")
        self.xp = xp

        blocks = journal_blocks(self.k.read(JOURNAL))
        self.assertEqual(blocks[:len(self.quests)], self.quests, "the quests already saved are kept as they were")
        new = blocks[len(self.quests):]
        self.assertLessEqual(len(new), clicks, "at most one quest per click")
        self.assertTrue(all(gen for _, gen in new), "only generated quests are added")
        self.quests = blocks
        self.generated += len(new)

        now = self.snapshot()
        log = now.get(self.history, b"").decode("utf-8")
        self.assertTrue(log.startswith(self.log), "the change log only grows")
        pos = len(self.log)
        while pos < len(log):
            line = HISTORY_LINE.match(log, pos)
            self.assertIsNotNone(line, f"change log line at byte {pos}: {log[pos:pos + 80]!r}")
            pos = line.end()
        self.log = log
        for rel, data in others.items():
            self.assertEqual(now.get(rel), data, f"{rel} changed")
        leftovers = sorted(set(now) - set(others) - {PLAYER, JOURNAL, self.history})
        temporary = re.compile(rf"({re.escape(PLAYER)}|{re.escape(JOURNAL)})\.\d+\.tmp")
        self.assertTrue(all(temporary.fullmatch(rel) for rel in leftovers), f"unexpected files {leftovers}")
        # A leftover stays until the next run saves its file: count only those this kill made.
        for rel in leftovers:
            if rel not in self.leftovers_seen:
                self.caught[temporary.fullmatch(rel).group(1)] += 1
                self.leftovers_seen.add(rel)

    def test_killed_while_saving_loses_nothing(self):
        seed = int(os.environ.get("KV_CRASH_SEED", str(int(time.time()))))
        rng = random.Random(seed)
        self.level, self.xp, self.cp = 7, 0, 42
        self.k.write(PLAYER, f"{self.level} {self.xp} {self.cp}")
        self.k.write(JOURNAL, JOURNAL_HEADER)
        # Clean runs make every file the program keeps (the first writes the default word lists and name
        # pools and the exit saves, the second tidies the lists), so that from here on only the two
        # files being edited may change.
        for _ in range(2):
            self.k.start()
            self.assertEqual(self.k.close(), 0)
        self.history = self.k.own_log()
        others = {rel: data for rel, data in self.snapshot().items() if rel not in (PLAYER, JOURNAL, self.history)}
        self.log = self.snapshot().get(self.history, b"").decode("utf-8")
        self.quests = journal_blocks(self.k.read(JOURNAL))
        self.generated = 0
        self.caught = {PLAYER: 0, JOURNAL: 0}
        self.leftovers_seen = set()

        kills = misses = 0
        while kills < KILLS:
            if len(self.quests) > JOURNAL_RESET_AT:
                self.k.write(JOURNAL, JOURNAL_HEADER)
                self.quests = []
            try:
                held, clicks, seen = self.run_until_killed(rng)
                self.check_after_kill(held or 0.0, clicks, seen, others)
            except AssertionError as e:
                raise AssertionError(f"after kill {kills + 1} of {KILLS} (KV_CRASH_SEED={seed}): {e}") from e
            if held is None:
                misses += 1
                self.assertLess(misses, 5 + KILLS // 5, "too many runs where the program never began to save")
            else:
                kills += 1

        # A last clean run starts over whatever the last kill left, saves both files once more and
        # leaves no temporary behind.
        self.k.start()
        self.k.click(*QUESTS_TAB)
        self.k.click(*GENERATE_QUEST)
        self.k.key("o", hold=0.3)
        self.k.key("Down", hold=0.3)
        self.k.key("Right", hold=0.3)
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.player(), (self.level, self.xp + 1, self.cp))
        self.assertEqual(len(journal_blocks(self.k.read(JOURNAL))), len(self.quests) + 1)
        self.assertEqual([rel for rel in self.snapshot() if rel.endswith(".tmp")], [])
        self.assertGreater(self.xp, 0, "the held arrow never saved: nothing was tested")
        self.assertGreater(self.generated, 0, "no quest was ever generated: nothing was tested")

        sys.stderr.write(f"\ncrash safety: {KILLS} kills while saving survived, and {misses} before the first "
                         f"save (seed {seed}); "
                         f"{self.caught[PLAYER]} left a player-file temporary and "
                         f"{self.caught[JOURNAL]} a journal temporary behind; "
                         f"XP reached {self.xp}, {self.generated} quests generated, "
                         f"{self.log.count(chr(10))} change-log lines\n")


if __name__ == "__main__":
    unittest.main()
