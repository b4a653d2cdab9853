"""Two devices, one life, end to end: two data folders kept in sync by the test's own copying of files,
as a sync tool keeps them, with a window on each, both busy making quests at the same moments. Every
quest either window made is in both journals afterwards, once, and no conflict copy is left unmerged.

The copying does what Syncthing does: a file changed on one side since the last pass goes to the
other; a file changed on both becomes the newer one on both, the other side's version a conflict copy
named as Syncthing names it (on both sides); a file changed while it was being replaced keeps that
change as a conflict copy too (Syncthing's "modified but not rescanned")."""
import ctypes
import os
import re
import threading
import time
import unittest

from kvdrive import E2ETest, KestovarSession, poll, sidebar_tab

JOURNAL = "saves/quest_save.txt"
FOLDERS = ("saves", "levels", "quests", "data")
QUESTS_TAB = sidebar_tab("Quests")
GENERATE_QUEST = (697, 547)
ROUNDS = 8
MADE = re.compile(r"\tquest_generated\t.*record=QUEST\\nid=([0-9a-z]+)\\n")
HELD = re.compile(r"^QUEST\nid=([0-9a-z]+)\n", re.M)

_libc = ctypes.CDLL(None, use_errno=True)
_AT_FDCWD, _RENAME_EXCHANGE = -100, 2


def _exchange(a, b):
    """Swaps two names at once, so that whatever the other writer put at b meanwhile is not lost."""
    if _libc.renameat2(_AT_FDCWD, a.encode(), _AT_FDCWD, b.encode(), _RENAME_EXCHANGE) != 0:
        raise OSError(ctypes.get_errno(), "renameat2")


class Syncer(threading.Thread):
    """Keeps two data folders the same, a pass every `every` seconds, until stopped."""

    def __init__(self, a, b, every=0.3):
        super().__init__(daemon=True)
        self.roots, self.every = (a, b), every
        self.base = {}  # what both sides held at the last pass, per file
        self.conflicts = 0
        self.halt = threading.Event()
        self.error = None

    def run(self):
        try:
            while not self.halt.wait(self.every):
                self.sync_once()
        except Exception as e:  # surfaced by the test
            self.error = e

    def files(self, root):
        out = set()
        for folder in FOLDERS:
            for name in os.listdir(os.path.join(root, folder)):
                # The program's own temporaries, and a sync tool's, are never carried over.
                if not name.startswith(".") and not name.endswith(".tmp"):
                    out.add(f"{folder}/{name}")
        return out

    @staticmethod
    def read(path):
        try:
            with open(path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def place(self, side, rel, data, expected):
        """Puts data at rel on one side; what the program wrote there since it was read (expected) is
        kept as a conflict copy of that side's."""
        path = os.path.join(self.roots[side], rel)
        if data is None:
            try:
                os.unlink(path)
            except FileNotFoundError:
                pass
            return
        tmp = os.path.join(os.path.dirname(path), ".syncthing." + os.path.basename(path) + ".tmp")
        with open(tmp, "wb") as f:
            f.write(data)
        if expected is None:
            try:
                os.link(tmp, path)
            except FileExistsError:
                pass  # made meanwhile: the next pass sees both sides changed
            os.unlink(tmp)
            return
        _exchange(tmp, path)
        was = self.read(tmp)
        os.unlink(tmp)
        if was is not None and was != expected:
            self.keep_copy(rel, was, side)

    def keep_copy(self, rel, data, side):
        stem, ext = os.path.splitext(rel)
        stamp = time.strftime("%Y%m%d-%H%M%S")
        device = "AAAAAAA" if side == 0 else "BBBBBBB"
        n = 0
        while True:
            copy = f"{stem}.sync-conflict-{stamp}-{device}{n or ''}{ext}"
            if all(not os.path.exists(os.path.join(r, copy)) for r in self.roots):
                break
            n += 1
        for s in (0, 1):
            self.place(s, copy, data, None)
        self.base[copy] = data
        self.conflicts += 1

    def sync_once(self):
        a_root, b_root = self.roots
        for rel in sorted(self.files(a_root) | self.files(b_root) | set(self.base)):
            a, b = self.read(os.path.join(a_root, rel)), self.read(os.path.join(b_root, rel))
            base = self.base.get(rel)
            if a == b:
                synced = a
            elif a == base:
                self.place(0, rel, b, a)
                synced = b
            elif b == base:
                self.place(1, rel, a, b)
                synced = a
            elif a is None or b is None:
                # Deleted on one side, changed on the other: the change stays.
                synced = b if a is None else a
                self.place(0 if a is None else 1, rel, synced, None)
            else:
                # Changed on both: the newer one wins, the other is kept as a conflict copy.
                a_time = os.stat(os.path.join(a_root, rel)).st_mtime_ns
                b_time = os.stat(os.path.join(b_root, rel)).st_mtime_ns
                winner, loser = (0, 1) if a_time >= b_time else (1, 0)
                synced = (a, b)[winner]
                self.place(loser, rel, synced, (a, b)[loser])
                self.keep_copy(rel, (a, b)[loser], loser)
            # What both sides were given: a side that changed since shows as changed at the next pass.
            if synced is None:
                self.base.pop(rel, None)
            else:
                self.base[rel] = synced


class TwoDevicesTest(E2ETest):
    def test_two_busy_windows_through_a_sync_tool_lose_no_quest(self):
        a = self.k
        b = KestovarSession()
        self.addCleanup(b.cleanup)
        sync = Syncer(a.dir, b.dir)
        sync.start()
        self.addCleanup(sync.halt.set)
        a.start()
        b.start()
        for k in (a, b):
            k.click(*QUESTS_TAB)
        # Both press "Generate Quest" at the same moment, again and again: each press saves the journal
        # on both sides before the copying can carry either over.
        points = [k.to_window(*GENERATE_QUEST) for k in (a, b)]
        for k, (x, y) in zip((a, b), points):
            k.xdo("mousemove", str(x), str(y))
        for _ in range(ROUNDS):
            for k in (a, b):
                k.xdo("mousedown", "1")
            time.sleep(0.25)
            for k in (a, b):
                k.xdo("mouseup", "1")
            time.sleep(0.5)

        def made():
            return set(MADE.findall(a.read_log() + b.read_log()))

        def settled():
            if sync.error:
                raise sync.error
            journals = [Syncer.read(os.path.join(k.dir, JOURNAL)) for k in (a, b)]
            left = [n for k in (a, b) for n in os.listdir(k.path("saves")) if ".sync-conflict-" in n
                    and not n.endswith(".bak")]
            return journals[0] == journals[1] and not left and \
                set(HELD.findall(journals[0].decode())) >= made()

        self.assertTrue(poll(settled, True, timeout=30, step=0.3), "the two folders settle")
        held = HELD.findall(a.read(JOURNAL))
        self.assertGreaterEqual(len(made()), ROUNDS, "the windows made quests")
        self.assertGreater(sync.conflicts, 0, "the sync tool kept conflict copies")
        self.assertEqual(set(held), made(), "every quest made is in the journal")
        self.assertEqual(len(held), len(set(held)), "none twice")
        merged = "".join(k.read_log() for k in (a, b))
        self.assertIn("\tmerged\tfile=saves/quest_save.txt\t", merged)
        sync.halt.set()
        sync.join(5)
        for k in (a, b):
            self.assertEqual(k.close(), 0)


if __name__ == "__main__":
    unittest.main()
