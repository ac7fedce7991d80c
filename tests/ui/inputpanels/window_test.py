#!/usr/bin/python3
"""A hotkey capture under Xvfb: the demo host's snes Settings page takes F9
for the Fullscreen hotkey and writes it to "config.ini" [KeyMap]; every
other line stays as the run before left it (read back raw)."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from window_case import ScratchCase  # noqa: E402
import unittest  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)


def keymap(path):
    lines, inside = [], False
    with open(path) as f:
        for raw in f.read().splitlines():
            if raw.startswith("["):
                inside = raw.strip() == "[KeyMap]"
            lines.append((inside, raw))
    return lines


class HotkeyCapture(ScratchCase):
    def run_host(self, folder, script):
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "snes", "--config", folder],
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        return keymap(os.path.join(folder, "config.ini"))

    def test_f9_lands_on_fullscreen_only(self):
        # A first capture writes the file; the second changes one line of it.
        before = self.run_host(self.dir, "view:settings;wait:2;caphk:1;wait:1;key:f10;wait:2;quit")
        self.assertIn((True, "Reset = F10"), before)
        plain = keymap(os.path.join(self.dir, "config.ini"))
        taken = self.run_host(self.dir, "view:settings;wait:2;caphk:0;wait:1;key:f9;wait:2;quit")
        self.assertIn((True, "Fullscreen = F9"), taken)
        # Every earlier line is kept as it was; the one new line is the capture.
        self.assertEqual([t for t in taken if t not in plain], [(True, "Fullscreen = F9")])
        self.assertEqual([p for p in plain if p not in taken], [])


if __name__ == "__main__":
    unittest.main()
