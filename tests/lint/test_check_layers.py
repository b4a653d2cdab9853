"""The layer check finds what it is there to find: an include circle, an include upward, raylib in a
raylib-free layer; and a tree that keeps its layers passes."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")


def check(files):
    with tempfile.TemporaryDirectory() as src:
        for path, text in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, "-B", SCRIPT, src], capture_output=True, text=True)
        return run.returncode, run.stdout


GOOD = {
    "platform/storage.h": "",
    "model/quests.h": '#include "storage.h"\n',
    "model/quests.cpp": '#include "quests.h"\n',
    "screens/tab.cpp": '#include "quests.h"\n#include "raylib.h"\n',
}


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_its_layers_passes(self):
        self.assertEqual(check(GOOD)[0], 0)

    def test_faults_are_named(self):
        cases = [
            ("circle", {"screens/a.h": "", "screens/a.cpp": '#include "b.h"\n', "screens/b.h": "",
                        "screens/b.cpp": '#include "a.h"\n'}, "include circle: a -> b -> a"),
            ("longer circle", {"model/a.h": '#include "b.h"\n', "model/b.h": '#include "c.h"\n',
                               "model/c.cpp": '#include "a.h"\n', "model/c.h": ""}, "include circle: a -> b -> c -> a"),
            ("upward", {"model/m.cpp": '#include "tab.h"\n', "screens/tab.h": ""}, "a layer above or beside"),
            ("beside", {"ui/kit.cpp": '#include "quests.h"\n'}, "a layer above or beside"),
            ("raylib", {"actions/act.cpp": '#include "raylib.h"\n'}, "raylib-free"),
            ("loose file", {"stray.cpp": ""}, "every source lives in a layer's folder"),
        ]
        for name, extra, words in cases:
            with self.subTest(name):
                status, out = check({**GOOD, **extra})
                self.assertEqual(status, 1, out)
                self.assertIn(words, out)


if __name__ == "__main__":
    unittest.main()
