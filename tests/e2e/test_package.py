"""The Debian package end to end, on this machine: built once from the tested build (and checked by
desktop-file-validate and lintian), installed with apt, run as `kestovar --version` and from its desktop
entry on a private XDG data folder, removed with apt; the data folder stays. Installing needs root: the
test skips, saying why, elsewhere."""
import os
import shlex
import shutil
import subprocess
import unittest

from kvdrive import E2ETest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INSTALLED = ("/usr/bin/kestovar", "/usr/libexec/kestovar", "/usr/share/applications/org.kestovar.Kestovar.desktop",
             "/usr/share/metainfo/org.kestovar.Kestovar.metainfo.xml",
             "/usr/share/icons/hicolor/256x256/apps/kestovar.png", "/usr/share/man/man1/kestovar.1.gz",
             "/usr/share/doc/kestovar", "/usr/lib/systemd/user/kestovar-remind.service",
             "/usr/lib/systemd/user/kestovar-remind.timer")


def read(path):
    with open(path) as f:
        return f.read()


def package_installed():
    r = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", "kestovar"], capture_output=True, text=True)
    return r.returncode == 0 and r.stdout.strip() not in ("", "not-installed", "config-files")


class PackageTest(E2ETest):
    def setUp(self):
        super().setUp()
        if os.geteuid() != 0:
            self.skipTest("installing the package needs root (CI runs as root); not run here")
        for tool in ("apt-get", "dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate"):
            if not shutil.which(tool):
                self.skipTest(f"{tool} is missing (scripts/install-deps.sh test installs it)")
        if package_installed():
            self.skipTest("a kestovar package is already installed here: the test would replace and remove it")

    def apt(self, *args):
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        r = subprocess.run(["apt-get", "-y", "-q", *args], env=env, capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_build_install_run_and_remove(self):
        build = os.path.dirname(os.path.abspath(self.k.bin))
        out = self.k.path("deb")
        made = subprocess.run([os.path.join(ROOT, "scripts/make-deb.sh"), "--check", build, out],
                              capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        deb = made.stdout.strip().splitlines()[-1]
        self.assertRegex(os.path.basename(deb), r"^kestovar_[0-9][^_]*_[a-z0-9]+\.deb$")

        recommends = subprocess.run(["dpkg-deb", "-f", deb, "Recommends"], capture_output=True, text=True).stdout
        self.assertIn("fonts-noto-cjk", recommends, "a font for Chinese, Japanese and Korean names")
        # The recommended fonts are large: the test installs what the program needs alone.
        self.apt("install", "--no-install-recommends", deb)
        self.addCleanup(lambda: package_installed() and subprocess.run(["dpkg", "--purge", "kestovar"],
                                                                       capture_output=True))
        for path in INSTALLED:
            self.assertTrue(os.path.exists(path), path)

        version = subprocess.run(["kestovar", "--version"], capture_output=True, text=True, cwd="/")
        self.assertEqual(version.returncode, 0)
        self.assertTrue(version.stdout.startswith("kestovar "), version.stdout)

        entry = dict(line.split("=", 1) for line in read("/usr/share/applications/org.kestovar.Kestovar.desktop").splitlines()
                     if "=" in line)
        home, xdg = self.k.path("home"), self.k.path("xdg")
        os.makedirs(home)
        self.k.start(cmd=shlex.split(entry["Exec"]), cwd="/", extra_env={"HOME": home, "XDG_DATA_HOME": xdg})
        self.assertEqual(self.k.close(), 0)
        data = os.path.join(xdg, "kestovar")
        self.assertEqual(read(os.path.join(data, "saves/player_stats.txt")), "4 1673 1650")

        self.apt("remove", "kestovar")
        self.assertFalse(package_installed())
        for path in INSTALLED:
            self.assertFalse(os.path.exists(path), path)
        self.assertEqual(read(os.path.join(data, "saves/player_stats.txt")), "4 1673 1650",
                         "the user's data stays")
        self.assertTrue(os.path.exists(os.path.join(data, "levels/levels.txt")))


if __name__ == "__main__":
    unittest.main()
