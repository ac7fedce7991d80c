#!/usr/bin/python3
"""Window runs of the test bed through xrun: what reaches the program, and
the demo host's frame loop (shot, frame log, result)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
CDI_BACKGROUND = (6, 11, 15)


def xrun(args, env=None, timeout=120):
    return subprocess.run([XRUN, *args], capture_output=True, text=True, timeout=timeout,
                          env=dict(os.environ, **(env or {})))


class Xrun(unittest.TestCase):
    def test_environment_of_the_command(self):
        r = xrun(["--env", "REZ_SCRIPT=wait:1", "--env", "SDL_VIDEODRIVER=x11", "--env", "REZ_TEST_HIDDEN=1",
                  "--", "/usr/bin/env"],
                 env={"REZ_INHERITED": "1", "SDL_AUDIODRIVER": "dummy", "REZ_TEST_HIDDEN": "1",
                      "XDG_CONFIG_HOME": "/root/.config", "KEEP_ME": "yes"})
        self.assertEqual(r.returncode, 0, r.stderr)
        env = dict(line.split("=", 1) for line in r.stdout.splitlines() if "=" in line)
        self.assertEqual(env.get("REZ_SCRIPT"), "wait:1")
        self.assertEqual(env.get("SDL_VIDEODRIVER"), "x11")
        self.assertEqual(env.get("KEEP_ME"), "yes")
        for gone in ("REZ_INHERITED", "SDL_AUDIODRIVER", "REZ_TEST_HIDDEN", "XDG_CONFIG_HOME"):
            self.assertNotIn(gone, env)
        self.assertEqual(env.get("LIBGL_ALWAYS_SOFTWARE"), "1")
        self.assertRegex(env.get("DISPLAY", ""), r"^:\d+$")
        self.assertTrue(env["HOME"].startswith(tempfile.gettempdir()), env["HOME"])
        self.assertFalse(os.path.exists(env["HOME"]), "the temporary HOME is removed")

    def test_path_forms_and_status(self):
        with tempfile.TemporaryDirectory() as d:
            r = xrun(["--path-only", d, "--", "/bin/sh", "-c", 'echo "$PATH"; exit 7'])
            self.assertEqual(r.returncode, 7)
            self.assertEqual(r.stdout.strip(), d)
            r = xrun(["--path", d, "--", "/bin/sh", "-c", 'echo "$PATH"'])
            self.assertTrue(r.stdout.strip().startswith(d + os.pathsep), r.stdout)
            self.assertGreater(len(r.stdout.strip()), len(d) + 1)
        self.assertEqual(xrun(["/bin/true"]).returncode, 2, "no -- before the command")
        self.assertEqual(xrun(["--env", "NOEQUALS", "--", "/bin/true"]).returncode, 2)


class DemoHost(ScratchCase):

    def test_bad_flags_exit_2(self):
        for args in (["--host", "nes"], ["--bogus"], ["--system"], ["--system", "NO SUCH CONSOLE"],
                     ["--frame-log", self.path("missing/F")], ["--host", ""]):
            r = subprocess.run([HOST, *args], capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 2, args)
            self.assertIn("usage:", r.stderr)

    def test_loop_shot_and_frame_log(self):
        shot, log = self.path("a.png"), self.path("F")
        r = xrun(["--env", "REZ_SCRIPT=wait:2;shot:%s;quit" % shot, "--",
                  HOST, "--host", "cdi", "--config", self.dir, "--frame-log", log, "--print-settings"])
        self.assertEqual(r.returncode, 0, r.stderr)
        # The binding load reports the key file it creates on first start.
        lines = [line for line in r.stdout.splitlines() if not line.startswith("[Keybinds] ")]
        self.assertEqual(lines[0], "result=1 path=")
        self.assertIn("SkipLauncher=0", lines)
        self.assertEqual(subprocess.run(["pngcheck", "-q", shot]).returncode, 0)
        image = png_probe.open_rgb(shot)
        self.assertEqual(image.size, (1100, 880))
        # The backdrop's gradient comes back to the background at the bottom.
        self.assertEqual(png_probe.fraction_near(image, CDI_BACKGROUND, 1, box=(0, 879, 1100, 1)), 1.0)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        # wait:2 takes three frames, the shot one and quit one.
        self.assertEqual([f["frame"] for f in frames], [1, 2, 3, 4, 5])
        for f in frames:
            self.assertEqual(f["popups"], [])
            self.assertEqual(f["windows"][0]["name"], "##launcher")
            self.assertEqual((f["view"], f["exit_request"]), (0, 0))
            self.assertEqual(f["fields"]["window"]["logical_width"], 1100)

    def test_unknown_item_ends_the_script(self):
        shot = self.path("never.png")
        r = xrun(["--env", "REZ_SCRIPT=click-item:footer.none;shot:%s" % shot, "--", HOST, "--host", "psx"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("[dbg] unknown item: footer.none", r.stderr)
        self.assertTrue(r.stdout.startswith("result=1 "), r.stdout)
        self.assertFalse(os.path.exists(shot))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
