#!/usr/bin/env python3
"""The player started without a BIOS opens the launcher window: runs of the
release player copied into a fresh folder, on a private X server, each with
its own "player.cfg"."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xvfb  # noqa: E402

PLAYER = sys.argv.pop(1)
CDI_BACKGROUND = (6, 11, 15)
# For sanitizer builds of the player; ignored otherwise.
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")


start_xvfb = xvfb.start_xvfb


class Player(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xvfb, cls.display = start_xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        shutil.copy(PLAYER, os.path.join(self.dir, "orvane-pellin"))
        self.cfg = os.path.join(self.dir, "player.cfg")

    def env(self, script=None, **extra):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("REZ_", "RECOMP_", "SDL_"))}
        env.update(DISPLAY=self.display, CDI_PLAYER_CONFIG_PATH=self.cfg, LIBGL_ALWAYS_SOFTWARE="1",
                   LSAN_OPTIONS="suppressions=" + SUPPRESSIONS)
        if script is not None:
            env["REZ_SCRIPT"] = script
        env.update(extra)
        return env

    def run_player(self, env, timeout=60):
        return subprocess.run([os.path.join(self.dir, "orvane-pellin")], cwd=self.dir, env=env, capture_output=True,
                              text=True, timeout=timeout)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write_window_file(self, text):
        with open(self.path("launcher-window.ini"), "w") as f:
            f.write(text)

    def window_info(self, proc):
        """xwininfo of the launcher window once it exists."""
        for _ in range(200):
            r = subprocess.run(["xwininfo", "-name", "Orvane Pellin"], env={"DISPLAY": self.display},
                               capture_output=True, text=True)
            if r.returncode == 0:
                return r.stdout
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        self.fail("no launcher window")

    def assert_background(self, png, size, colour):
        # The backdrop's gradient runs back to the background colour at the
        # bottom row.
        data = subprocess.run(["pngtopnm", png], capture_output=True, check=True).stdout
        parts = data.split(maxsplit=4)
        w, h, raw = int(parts[1]), int(parts[2]), parts[4]
        self.assertEqual((w, h), size)
        bottom = raw[-3 * w:]
        for p in (tuple(bottom[i:i + 3]) for i in range(0, len(bottom), 3)):
            for got, want in zip(p, colour):
                self.assertLessEqual(abs(got - want), 1, p)

    def test_resize_shot_and_quit(self):
        r = self.run_player(self.env("size:800x600;wait:5;shot:S.png;quit"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("[dbg] script: 4 commands", r.stderr)
        self.assertIn("[dbg] shot -> S.png (800x600)", r.stderr)
        self.assertEqual(subprocess.run(["pngcheck", "-q", self.path("S.png")]).returncode, 0)
        self.assert_background(self.path("S.png"), (800, 600), CDI_BACKGROUND)
        with open(self.path("launcher-window.ini")) as f:
            self.assertEqual(f.read(), "# Launcher dimensions in logical UI units.\nlogical_width=800\n"
                                       "logical_height=600\n")
        self.assertTrue(os.path.exists(self.cfg))

    def test_shot_through_a_link_is_refused_and_the_script_goes_on(self):
        victim = self.path("victim.txt")
        with open(victim, "w") as f:
            f.write("keep")
        os.symlink(victim, self.path("L.png"))
        r = self.run_player(self.env("shot:L.png;wait:2;shot:S.png;quit"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("[dbg] shot FAILED -> L.png", r.stderr)
        self.assertIn("[dbg] shot -> S.png", r.stderr)
        with open(victim) as f:
            self.assertEqual(f.read(), "keep")
        self.assertTrue(os.path.islink(self.path("L.png")))

    def test_window_file_without_a_height_opens_the_default_size(self):
        self.write_window_file("logical_width=1280\n")
        for hidden, state in ((None, "IsViewable"), ("1", "IsUnMapped")):
            with self.subTest(hidden=hidden):
                extra = {"REZ_TEST_HIDDEN": hidden} if hidden else {}
                proc = subprocess.Popen([self.path("orvane-pellin")], cwd=self.dir,
                                        env=self.env("wait:120;shot:S.png", **extra), stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
                info = self.window_info(proc)
                out, err = proc.communicate(timeout=60)
                self.assertEqual(proc.returncode, 0, err)
                self.assertIn("Width: 1100", info)
                self.assertIn("Height: 880", info)
                self.assertIn("Map State: " + state, info)
                self.assert_background(self.path("S.png"), (1100, 880), CDI_BACKGROUND)
        with open(self.path("launcher-window.ini")) as f:
            self.assertIn("logical_width=1100\nlogical_height=880\n", f.read())

    def test_game_colours_and_a_size_too_small_to_keep(self):
        os.makedirs(self.path("assets"))
        with open(self.path("assets/theme_game.ini"), "w") as f:
            f.write("[colors]\nbackground = #336699\n")
        self.write_window_file("logical_width=900\nlogical_height=700\n")
        r = self.run_player(self.env("shot:S.png;size:150x600;wait:2;quit"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assert_background(self.path("S.png"), (900, 700), (51, 102, 153))
        with open(self.path("launcher-window.ini")) as f:
            self.assertEqual(f.read(), "logical_width=900\nlogical_height=700\n")

    def test_play_is_refused_without_a_bios_and_disc(self):
        r = self.run_player(self.env("play"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("[dbg] Play refused by the normal launch gate", r.stderr)

    def test_sidecars_beside_the_executable_reach_the_preferences(self):
        with open(self.path("bios.cfg"), "wb") as f:
            f.write(b"/roms/cdi.rom\r\nsecond line\r\n")
        with open(self.path("disc.cfg"), "wb") as f:
            f.write(b"/discs/orvane.cue\r\n")
        r = self.run_player(self.env("quit"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.cfg) as f:
            text = f.read()
        assets = text[text.index("[assets]"):]
        self.assertIn("/roms/cdi.rom", assets)
        self.assertIn("/discs/orvane.cue", assets)
        self.assertNotIn("\r", text)

    def test_netplay_hand_off_is_answered_without_a_window(self):
        record = self.path("match.rec")
        open(record, "wb").close()
        r = self.run_player(self.env(None, RECOMP_NETPLAY_LAUNCH=record))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("[launcher] SDL runtime", r.stderr)
        with open(record + ".status") as f:
            answer = json.load(f)
        self.assertEqual(answer, {"ok": False, "why": "this build of the game cannot start a match it did not "
                                                      "negotiate itself; update the game"})

    def test_no_display(self):
        env = self.env("quit")
        del env["DISPLAY"]
        r = self.run_player(env)
        self.assertEqual(r.returncode, 1)
        self.assertIn("[launcher] SDL_Init failed:", r.stderr)


if __name__ == "__main__":
    unittest.main()
