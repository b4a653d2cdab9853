"""The installed program: the desktop entry starts it on its own data folder; uninstalling keeps it."""
import os
import shlex
import shutil
import subprocess
import unittest

from kvdrive import E2ETest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP_ID = "org.kestovar.Kestovar"


class InstallTest(E2ETest):
    def test_desktop_entry_starts_on_the_users_data_folder(self):
        build = os.path.dirname(os.path.abspath(self.k.bin))
        prefix = self.k.path("prefix")
        home = self.k.path("home")
        os.makedirs(home)
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)

        entry_path = os.path.join(prefix, "share/applications/" + APP_ID + ".desktop")
        entry = dict(line.split("=", 1) for line in open(entry_path).read().splitlines() if "=" in line)
        self.assertEqual(entry["Icon"], "kestovar")
        # Software centres list it by its AppStream metadata, named as its desktop entry is.
        metainfo = os.path.join(prefix, "share/metainfo/" + APP_ID + ".metainfo.xml")
        if shutil.which("appstreamcli"):
            r = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn(f"<launchable type=\"desktop-id\">{APP_ID}.desktop</launchable>", open(metainfo).read())
        self.assertTrue(os.path.exists(os.path.join(prefix, "share/icons/hicolor/256x256/apps/kestovar.png")))
        self.assertTrue(os.path.exists(os.path.join(prefix, "share/man/man1/kestovar.1")))
        self.k.start(cmd=shlex.split(entry["Exec"]), cwd="/", extra_env={"HOME": home, "XDG_DATA_HOME": None})
        self.assertEqual(self.k.close(), 0)

        data = os.path.join(home, ".local/share/kestovar")
        for d in ("saves", "levels", "quests", "data"):
            self.assertTrue(os.path.isdir(os.path.join(data, d)), d)
        levels = open(os.path.join(data, "levels/levels.txt")).read().split()
        self.assertEqual(len(levels), 101)
        self.assertEqual(open(os.path.join(data, "saves/player_stats.txt")).read(), "4 1673 1650")

        subprocess.run(["make", "-s", "-C", ROOT, "uninstall", "PREFIX=" + prefix], check=True, capture_output=True)
        for rel in ("bin/kestovar", "libexec/kestovar", "share/kestovar", "share/applications/" + APP_ID + ".desktop",
                    "share/metainfo/" + APP_ID + ".metainfo.xml", "share/icons/hicolor/256x256/apps/kestovar.png",
                    "share/man/man1/kestovar.1", "share/systemd/user/kestovar-remind.service",
                    "share/systemd/user/kestovar-remind.timer"):
            self.assertFalse(os.path.exists(os.path.join(prefix, rel)), rel)
        self.assertTrue(os.path.exists(os.path.join(data, "saves/player_stats.txt")), "the user's data stays")

    def test_options_go_to_the_program_without_touching_the_data_folder(self):
        build = os.path.dirname(os.path.abspath(self.k.bin))
        prefix = self.k.path("prefix")
        home = self.k.path("home")
        os.makedirs(home)
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        env = dict(os.environ, HOME=home)
        env.pop("XDG_DATA_HOME", None)
        r = subprocess.run([os.path.join(prefix, "bin/kestovar"), "--version"], env=env, capture_output=True, text=True)
        self.assertEqual(r.returncode, 0)
        self.assertTrue(r.stdout.startswith("kestovar "))
        r = subprocess.run([os.path.join(prefix, "bin/kestovar"), "--nope"], env=env, capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertFalse(os.path.exists(os.path.join(home, ".local/share/kestovar")))

    def test_the_reminders_units_are_installed_valid_and_not_enabled(self):
        build = os.path.dirname(os.path.abspath(self.k.bin))
        prefix = self.k.path("prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        units = os.path.join(prefix, "share/systemd/user")
        service, timer = (os.path.join(units, "kestovar-remind." + k) for k in ("service", "timer"))
        self.assertIn(f"ExecStart={prefix}/bin/kestovar --remind\n", open(service).read())
        self.assertIn("OnCalendar=*:0/5\n", open(timer).read())
        self.assertIn("Persistent=true\n", open(timer).read())
        wants = [d for d, _, _ in os.walk(prefix) if d.endswith(".wants")]
        self.assertEqual(wants, [], "installed, not enabled")
        if not shutil.which("systemd-analyze"):
            self.skipTest("systemd-analyze is missing (scripts/install-deps.sh test installs systemd)")
        runtime = self.k.path("runtime")
        os.makedirs(runtime, mode=0o700)
        r = subprocess.run(["systemd-analyze", "--user", "verify", timer, service], capture_output=True, text=True,
                           env=dict(os.environ, XDG_RUNTIME_DIR=runtime, MANPATH=os.path.join(prefix, "share/man")))
        self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""))

        # What the service runs: the user's own data folder, or nothing at all when there is none yet.
        home = self.k.path("home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, DBUS_SESSION_BUS_ADDRESS="unix:path=" + self.k.path("no-bus"))
        env.pop("XDG_DATA_HOME", None)
        r = subprocess.run([os.path.join(prefix, "bin/kestovar"), "--remind"], env=env, capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        self.assertFalse(os.path.exists(os.path.join(home, ".local/share/kestovar")), "nothing made ready")
        os.makedirs(os.path.join(home, ".local/share/kestovar/saves"))
        r = subprocess.run([os.path.join(prefix, "bin/kestovar"), "--remind"], env=env, capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("reminders need a notification service", r.stderr)
        self.assertEqual(os.listdir(os.path.join(home, ".local/share/kestovar")), ["saves"])

    def test_xdg_data_home_is_honoured(self):
        build = os.path.dirname(os.path.abspath(self.k.bin))
        prefix = self.k.path("prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        xdg = self.k.path("xdg")
        self.k.start(cmd=[os.path.join(prefix, "bin/kestovar")], cwd="/", extra_env={"XDG_DATA_HOME": xdg})
        self.k.close()
        self.assertTrue(os.path.exists(os.path.join(xdg, "kestovar/saves/skills.txt")))

        # A relative one is invalid by the XDG rules: the default under HOME is used instead.
        home = self.k.path("home")
        os.makedirs(home)
        self.k.start(cmd=[os.path.join(prefix, "bin/kestovar")], cwd=self.k.dir,
                     extra_env={"XDG_DATA_HOME": "relative", "HOME": home})
        self.k.close()
        self.assertTrue(os.path.exists(os.path.join(home, ".local/share/kestovar/saves/skills.txt")))
        self.assertFalse(os.path.exists(self.k.path("relative")))


if __name__ == "__main__":
    unittest.main()
