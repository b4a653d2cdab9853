"""The layer check finds what it is there to find: an include circle, an include upward, raylib in a
raylib-free layer, a layer's library building another layer's source, a source no library builds; and a
tree that keeps its layers passes."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")


def check(files, cmake=None):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        if cmake is not None:
            with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
                f.write(cmake)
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
# The build of GOOD: a source list a layer, and main built by the program itself.
LISTS = {layer: "" for layer in ("platform", "actions", "ui", "app")}
LISTS.update(model="src/model/quests.cpp", screens="src/screens/tab.cpp")


def cmake(lists, extra=""):
    return "".join(f"set(KV_{layer.upper()}_SOURCES {paths})\n" for layer, paths in lists.items()) + extra


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_its_layers_passes(self):
        self.assertEqual(check(GOOD)[0], 0)
        self.assertEqual(check(GOOD, cmake(LISTS))[0], 0)
        main = {**GOOD, "app/main.cpp": ""}
        self.assertEqual(check(main, cmake(LISTS, "add_executable(kestovar src/app/main.cpp)\n"))[0], 0)

    def test_build_faults_are_named(self):
        cases = [
            ("a layer's library builds another's source", {**LISTS, "app": "src/screens/tab.cpp"},
             "KV_APP_SOURCES builds screens/tab.cpp into the app/ library"),
            ("a source no library builds", {**LISTS, "screens": ""}, "screens/tab.cpp: built by nothing"),
            ("a layer without a library", {k: v for k, v in LISTS.items() if k != "ui"}, "no KV_UI_SOURCES"),
        ]
        for name, lists, words in cases:
            with self.subTest(name):
                status, out = check(GOOD, cmake(lists))
                self.assertEqual(status, 1, out)
                self.assertIn(words, out)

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
