"""The command line end to end: --help, --version, --data DIR, and usage errors with exit status 2."""
import os
import re
import subprocess
import unittest

from kvdrive import E2ETest


class CommandLineTest(E2ETest):
    def run_bin(self, *args):
        return subprocess.run([os.path.abspath(self.k.bin), *args], cwd=self.k.dir, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=30, env={k: v for k, v in os.environ.items()
                                                                          if k != "DISPLAY"})

    def test_help_gives_usage_data_folder_and_keys(self):
        r = self.run_bin("--help")
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stderr, "")
        for text in ("Usage: kestovar", "--data DIR", "--verbose", "--version", "XDG_DATA_HOME",
                     "never creates folders"):
            self.assertIn(text, r.stdout)
        # The README's key table, row for row: the same keys in the same words, wrapped.
        with open(os.path.join(os.path.dirname(__file__), "..", "..", "README.md")) as f:
            readme = f.read()
        table = readme.split("\n## Keys\n", 1)[1].split("\n\n", 1)[0]
        rows = [tuple(cell.strip() for cell in row.split("|")[1:3]) for row in table.splitlines()[3:]]
        self.assertGreater(len(rows), 8)
        listed, key = [], None
        for line in r.stdout.split("\nKeys:\n", 1)[1].splitlines():
            if line[2:3] != " ":  # a key at column 2, its words after two blanks or on the next lines
                key = list(re.match(r"  (\S.*?)(?: {2,}(\S.*))?$", line).groups(""))
                listed.append(key)
            else:
                key[1] = (key[1] + " " + line.strip()).strip()
        self.assertEqual([tuple(k) for k in listed], rows)

    def log_of_a_run(self, *args):
        self.k.start(cmd=[os.path.abspath(self.k.bin), *args])
        self.assertEqual(self.k.close(), 0)
        with open(self.k.log.name) as f:
            return f.read()

    def test_the_terminal_shows_raylibs_notes_only_with_verbose(self):
        quiet = self.log_of_a_run()
        self.assertNotIn("INFO:", quiet)
        self.assertNotIn("/dev/input", quiet)
        self.assertIn("INFO: Initializing raylib", self.log_of_a_run("--verbose"))

    def test_version_names_the_build_and_the_raylib_it_runs_on(self):
        r = self.run_bin("--version")
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, r"^kestovar \d+\.\d+")
        self.assertRegex(r.stdout, r"\nraylib 6\.\d+")
        self.assertRegex(r.stdout, r"\nidle: (sleeps until input|draws every frame)")

    def test_usage_errors_go_to_stderr_with_status_2(self):
        for args in (["--colour"], ["-x"], ["--data"], ["--data="], ["extra"], ["--help", "--nope"]):
            with self.subTest(args=args):
                r = self.run_bin(*args)
                self.assertEqual(r.returncode, 2)
                self.assertEqual(r.stdout, "")
                self.assertIn("Usage: kestovar", r.stderr)
        self.assertFalse(os.path.exists(self.k.path("saves/player_stats.txt")), "nothing ran")

    def test_a_data_folder_that_is_not_there_is_refused(self):
        missing = self.k.path("no such folder")
        r = self.run_bin("--data", missing)
        self.assertEqual(r.returncode, 1)
        self.assertIn(missing, r.stderr)

    def test_data_runs_on_that_folder_wherever_it_is_started(self):
        self.k.start(cmd=[os.path.abspath(self.k.bin), "--data", self.k.dir], cwd="/")
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read("saves/player_stats.txt"), "4 1673 1650")


if __name__ == "__main__":
    unittest.main()
