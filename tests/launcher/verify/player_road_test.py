#!/usr/bin/env python3
"""The CD-i road in the player: with the demo BIOS and disc the launcher's
Play starts the title; a BIOS one byte longer, or a disc with one byte
changed, is refused by the launch gate and the title never starts."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xvfb  # noqa: E402

PLAYER, ROM, CUE = sys.argv[1:4]
del sys.argv[1:4]
SANITIZED = os.environ.get("CDI_TEST_SANITIZED") == "1"
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "entry", "lsan.supp")


class PlayerRoad(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xvfb, cls.display = xvfb.start_xvfb()
        if not cls.xvfb:
            raise RuntimeError("Xvfb did not start")

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.rom = os.path.join(self.dir, "cdi.rom")
        shutil.copy(ROM, self.rom)
        bin_name = None
        with open(CUE) as f:
            cue = f.read()
        bin_name = cue.split('"')[1]
        shutil.copy(os.path.join(os.path.dirname(CUE), bin_name), os.path.join(self.dir, bin_name))
        self.cue = os.path.join(self.dir, "demo.cue")
        with open(self.cue, "w") as f:
            f.write(cue)
        self.bin = os.path.join(self.dir, bin_name)

    def run_player(self, leak_check=True):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("REZ_", "RECOMP_", "SDL_"))}
        env.update(CDI_PLAYER_CONFIG_PATH=os.path.join(self.dir, "player.cfg"), REZ_SCRIPT="play",
                   REZ_TEST_HIDDEN="1", LIBGL_ALWAYS_SOFTWARE="1", DISPLAY=self.display, LSAN_OPTIONS="suppressions=" + SUPPRESSIONS)
        if not leak_check:
            env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        return subprocess.run([PLAYER, self.rom, "--disc", self.cue,
                               "--launcher", "--headless", "--exit-on-stop"], cwd=self.dir, env=env,
                              capture_output=True, text=True, timeout=240)

    def test_play_starts_the_title(self):
        r = self.run_player()
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertIn("[dbg] Play requested through the normal button action", r.stderr)
        self.assertIn("CPU halted (STOP)", r.stdout + r.stderr)

    def test_wrong_images_are_refused(self):
        for name in ("bios", "disc"):
            with self.subTest(name):
                self.setUp()
                if name == "bios":
                    with open(self.rom, "ab") as f:
                        f.write(b"\0")
                else:
                    with open(self.bin, "r+b") as f:
                        f.seek(5000)
                        b = f.read(1)
                        f.seek(5000)
                        f.write(bytes([b[0] ^ 0xFF]))
                # In a sanitizer tree LeakSanitizer's own tracer faults at the
                # exit after a refusal (it reads the main thread and dies);
                # the launch road is what is checked here, leaks elsewhere.
                r = self.run_player(leak_check=not SANITIZED)
                self.assertEqual(r.returncode, 0, r.stderr[-2000:])
                self.assertIn("[dbg] Play refused by the normal launch gate", r.stderr)
                self.assertNotIn("entering recompiled CD-RTOS", r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
