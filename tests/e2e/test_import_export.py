"""--import and --export end to end: a Loop backup made with Loop's own schema imports once and the second
time changes nothing, a folder held by a window or a damaged file is refused with words and nothing changes,
and the export reads back with Python's csv and json and imports into an empty folder byte for byte."""
import csv
import fcntl
import io
import json
import os
import shutil
import sqlite3
import subprocess
import tempfile
import unittest
import zipfile

from kvdrive import E2ETest, poll

DEMO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "demo")
DAY_MS = 86400000
FIRST_DAY = 19000  # 2022-01-08
IMPORT_BUTTON = (160, 520)  # the preview's Import button, clear of its label


def loop_backup(path):
    """A backup as Loop writes it at schema 25: a daily habit with a reminder and a numeric one."""
    db = sqlite3.connect(path)
    db.executescript("""
        create table Habits (id integer primary key autoincrement, archived integer, color integer,
            description text, freq_den integer, freq_num integer, highlight integer, name text, position integer,
            reminder_hour integer, reminder_min integer, reminder_days integer not null default 127,
            type integer not null default 0, target_type integer not null default 0,
            target_value real not null default 0, unit text not null default "", question text, uuid text);
        create table Repetitions (id integer primary key autoincrement, habit integer not null references habits(id),
            timestamp integer not null, value integer not null, notes text);
        create unique index idx_repetitions_habit_timestamp on Repetitions(habit, timestamp);
        pragma user_version = 25;
        insert into Habits (archived, color, description, freq_den, freq_num, highlight, name, position,
            reminder_hour, reminder_min, reminder_days, type, question)
            values (0, 0, '', 1, 1, 0, 'Meditate', 0, 7, 30, 127, 0, 'Did you meditate?');
        insert into Habits (archived, color, description, freq_den, freq_num, highlight, name, position, type,
            target_type, target_value, unit, question)
            values (0, 0, '', 7, 3, 0, 'Run', 1, 1, 0, 5.0, 'km', 'How far?');
    """)
    for i in range(10):
        db.execute("insert into Repetitions (habit, timestamp, value) values (1, ?, ?)",
                   ((FIRST_DAY + i) * DAY_MS, [2, 2, 3, 1, 0][i % 5]))
        db.execute("insert into Repetitions (habit, timestamp, value) values (2, ?, ?)",
                   ((FIRST_DAY + i) * DAY_MS, 6000 if i % 2 else 3000))
    db.commit()
    db.close()


class ImportExportTest(E2ETest):
    def run_bin(self, *args):
        return subprocess.run([os.path.abspath(self.k.bin), *args], cwd=self.k.dir, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=60,
                              env=dict({k: v for k, v in os.environ.items() if k != "DISPLAY"},
                                       XDG_STATE_HOME=self.k.state))

    def saves(self, folder=None):
        folder = folder or self.k.path("saves")
        out = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                out[name] = f.read()
        return out

    def test_a_loop_backup_imports_once_and_the_second_time_changes_nothing(self):
        loop_backup(self.k.path("Loop Habits Backup 2024-01-01.db"))
        r = self.run_bin("--data", self.k.dir, "--import", "Loop Habits Backup 2024-01-01.db")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("From a Loop Habit Tracker backup (schema 25):", r.stdout)
        self.assertIn("+ Meditate (every day): 4 days done, 2 skipped, from 2022-01-08; reminder at 07:30 on every day",
                      r.stdout)
        self.assertIn("+ Run (3 times a week): 5 days done", r.stdout)
        self.assertIn("'Run' counts an amount (km)", r.stdout)
        routines = self.k.read("saves/routines.txt")
        self.assertIn("name=Meditate\nnote=Did you meditate?\nrule=every day\nremind=07:30\nxp=0\ncp=0\nstart=2022-01-08\n"
                      "done=2022-01-08..2022-01-09 2022-01-13..2022-01-14\nskipped=2022-01-10 2022-01-15\n", routines)
        log = self.k.read_log().splitlines()
        self.assertEqual(len(log), 1)
        self.assertIn("\timported\tfile=Loop Habits Backup 2024-01-01.db\tformat=loop_backup\troutines=2\t", log[0])
        before = self.saves()

        r = self.run_bin("--data", self.k.dir, "--import", self.k.path("Loop Habits Backup 2024-01-01.db"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Nothing new in Loop Habits Backup 2024-01-01.db", r.stdout)
        self.assertEqual(self.saves(), before)

    def test_a_backup_dropped_onto_the_window_is_previewed_and_imported_with_enter(self):
        backup = self.k.path("Loop Habits Backup 2024-01-01.db")  # a space in its name, as Loop writes it
        loop_backup(backup)
        self.k.start()
        self.k.drop(backup)
        # The preview's gold Import button; nothing is written until it is pressed.
        got = poll(lambda: self.k.pixel(*IMPORT_BUTTON), lambda c: abs(c[0] - 178) + abs(c[2] - 42) < 12, 10)
        self.assertLess(abs(got[0] - 178) + abs(got[2] - 42), 12, got)
        self.assertFalse(self.k.exists("saves/routines.txt"))
        self.k.key("Return")
        routines = self.k.wait_for_file("saves/routines.txt", lambda t: "name=Run\n" in t)
        self.assertIn("name=Meditate\nnote=Did you meditate?\nrule=every day\nremind=07:30\n", routines or "")
        self.assertEqual(self.k.close(), 0)
        log = self.k.read_log().splitlines()
        self.assertEqual(len(log), 1)
        self.assertIn("\timported\tfile=Loop Habits Backup 2024-01-01.db\tformat=loop_backup\troutines=2\t", log[0])

    def test_a_folder_held_by_a_window_is_refused_with_words(self):
        loop_backup(self.k.path("backup.db"))
        with open(self.k.path(".kestovar.lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)  # what a running window holds
            r = self.run_bin("--data", self.k.dir, "--import", self.k.path("backup.db"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("another Kestovar window has this data folder open", r.stderr)
        self.assertEqual(self.saves(), {})

    def test_damaged_unknown_and_hostile_files_are_refused_and_change_nothing(self):
        loop_backup(self.k.path("backup.db"))
        with open(self.k.path("backup.db"), "rb") as f:
            whole = f.read()
        with open(self.k.path("cut.db"), "wb") as f:
            f.write(whole[:len(whole) // 2])
        with open(self.k.path("noise.bin"), "wb") as f:
            f.write(os.urandom(4096))
        with zipfile.ZipFile(self.k.path("evil.zip"), "w") as z:
            z.writestr("Habits.csv", "Position,Name\n001,Run\n")
            z.writestr("../../001 Run/Checkmarks.csv", "2024-01-01,2\n")
        self.k.write("saves/quest_save.txt", "QUEST\nname=Mine\n---\n")
        before = self.saves()
        for name, words in (("cut.db", "cannot be read"), ("noise.bin", "none of the kinds"),
                            ("evil.zip", "leaves its folder"), ("missing.db", "no such file")):
            with self.subTest(name):
                r = self.run_bin("--data", self.k.dir, "--import", self.k.path(name))
                self.assertEqual(r.returncode, 1)
                self.assertIn(words, r.stderr)
                self.assertEqual(r.stdout, "")
                self.assertEqual(self.saves(), before)

    def test_the_export_reads_back_and_imports_into_an_empty_folder_byte_for_byte(self):
        shutil.rmtree(self.k.dir)
        shutil.copytree(DEMO, self.k.dir)
        loop_backup(self.k.path("backup.db"))
        self.assertEqual(self.run_bin("--data", self.k.dir, "--import", self.k.path("backup.db")).returncode, 0)
        r = self.run_bin("--data", self.k.dir, "--export", "out")  # relative to where it is started
        self.assertEqual(r.returncode, 0, r.stderr)
        out = self.k.path("out")
        self.assertEqual(sorted(os.listdir(out)), ["chains.csv", "character.csv", "classes.csv", "history.csv",
                                                   "kestovar.json", "quests.csv", "routine_marks.csv",
                                                   "routines.csv"])

        def table(name):
            with open(os.path.join(out, name), newline="", encoding="utf-8") as f:
                text = f.read()
            self.assertTrue(text.endswith("\r\n"), name)
            return list(csv.DictReader(io.StringIO(text)))

        marks = table("routine_marks.csv")
        self.assertIn({"routine": "Meditate", "date": "2022-01-10", "state": "skipped"}, marks)
        self.assertEqual(len([m for m in marks if m["routine"] == "Run"]), 5)
        routines = table("routines.csv")
        self.assertEqual([r["name"] for r in routines], ["Meditate", "Run"])
        self.assertEqual(routines[1]["rule"], "3 times a week")
        quests = table("quests.csv")
        self.assertEqual(quests[0]["name"], "Clear the Old Mill")
        self.assertEqual(quests[0]["objective 1"], "Kill 12 Giant Rat")
        chains = table("chains.csv")
        self.assertEqual(chains[1]["requires"], "1")
        self.assertEqual(table("history.csv")[0]["kind"], "imported")
        self.assertEqual(table("character.csv")[0], {"kind": "level", "name": "Level", "value": "12"})
        self.assertEqual(len(table("classes.csv")), 3)

        with open(os.path.join(out, "kestovar.json"), encoding="utf-8") as f:
            everything = json.load(f)
        self.assertEqual(everything["kestovar_export"], 1)
        self.assertEqual(everything["routines"][0]["skipped"], ["2022-01-10", "2022-01-15"])
        self.assertEqual(len(everything["quests"]), 7)
        self.assertEqual(everything["history"][0]["fields"]["format"], "loop_backup")

        empty = tempfile.mkdtemp(prefix="kv-e2e-empty.")
        self.addCleanup(shutil.rmtree, empty, True)
        os.makedirs(os.path.join(empty, "saves"))
        r = self.run_bin("--data", empty, "--import", os.path.join(out, "kestovar.json"))
        self.assertEqual(r.returncode, 0, r.stderr)
        restored = self.saves(os.path.join(empty, "saves"))
        for name in ("routines.txt", "quest_save.txt", "chain_quests.txt"):
            with open(self.k.path("saves/" + name), "rb") as f:
                self.assertEqual(restored[name], f.read(), name)


if __name__ == "__main__":
    unittest.main()
