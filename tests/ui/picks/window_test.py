#!/usr/bin/python3
"""The demo host's --pick in the window, both roads: a fake zenity that
answers (the callback's path on stderr), and no dialog tool at all (the
built-in browser opens; the frame log shows its state)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)

FAKE_ZENITY = """#!/bin/sh
printf '%s\\n' "$FAKE_ANSWER"
"""


def xrun(args, timeout=120):
    return subprocess.run([XRUN, *args], capture_output=True, text=True, timeout=timeout)


class Pick(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = os.path.realpath(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def frames(self, log):
        with open(log) as f:
            return [json.loads(line) for line in f]

    def test_bad_pick_flag_exits_2(self):
        for form in ("1", "x,T,*.sav", ",T,*.sav"):
            r = subprocess.run([HOST, "--pick", form], capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 2, form)
            self.assertIn("usage:", r.stderr)

    def test_both_roads(self):
        bin_dir, empty = self.path("bin"), self.path("empty")
        os.mkdir(bin_dir)
        os.mkdir(empty)
        with open(os.path.join(bin_dir, "zenity"), "w") as f:
            f.write(FAKE_ZENITY)
        os.chmod(os.path.join(bin_dir, "zenity"), 0o755)
        old = self.path("old.sav")
        open(old, "w").close()

        log = self.path("F1")
        r = xrun(["--path", bin_dir, "--env", "FAKE_ANSWER=" + old, "--env", "REZ_SCRIPT=wait:1;quit", "--",
                  HOST, "--pick", "1,Save it,*.sav", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("pick=%s\n" % old, r.stderr)
        self.assertFalse(self.frames(log)[0]["fields"]["picker"]["open"])

        # No tool on PATH: the browser takes the request and shows it
        # until the frame composition draws it; nothing is called.
        log = self.path("F2")
        r = xrun(["--path-only", empty, "--env", "REZ_SCRIPT=wait:1;quit", "--",
                  HOST, "--pick", "1,,*.sav", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("pick=", r.stderr)
        picker = self.frames(log)[-1]["fields"]["picker"]
        self.assertTrue(picker["open"])
        self.assertFalse(picker["overwrite_armed"])
        self.assertEqual((picker["selected"], picker["message"]), ("", ""))
        self.assertTrue(picker["folder"].startswith(tempfile.gettempdir()), picker["folder"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
