#!/usr/bin/env python3
"""`lmtool save-import` and `save-clear` on the SNES test host."""
import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)


def lm(*args, limit=None):
    def child():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run([LMTOOL, *args], capture_output=True, text=True, preexec_fn=child)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


class SaveImport(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.save = write(os.path.join(self.tmp.name, "game.srm"), b"o" * 8192)

    def tearDown(self):
        self.tmp.cleanup()

    def test_rejected_imported_and_failed(self):
        small = write(os.path.join(self.tmp.name, "small.srm"), b"s" * 512)
        r = lm("save-import", "--save", self.save, "--expect", "8192", small)
        self.assertEqual((r.returncode, r.stdout),
                         (0, "Save import rejected: 512 bytes; expected 8192 native save bytes.\n"))
        self.assertIn("[launcher:save-import] rejected source=\"%s\" target=\"%s\" bytes=512 expected=8192"
                      % (small, self.save), r.stderr)
        self.assertEqual(read(self.save), b"o" * 8192)

        new = write(os.path.join(self.tmp.name, "new.srm"), b"n" * 8192)
        r = lm("save-import", "--save", self.save, "--expect", "8192", new)
        self.assertEqual(r.stdout, "Imported 8192 native save bytes.\n")
        self.assertIn("[launcher:save-import] imported", r.stderr)
        self.assertEqual((read(self.save + ".bak"), read(self.save)), (b"o" * 8192, b"n" * 8192))
        self.assertFalse(os.path.exists(self.save + ".import.tmp"))

        write(self.save + ".import.tmp", b"x")
        r = lm("save-import", "--save", self.save, new)
        self.assertEqual(r.stdout, "Could not import the save; the existing save was kept.\n")
        self.assertIn("[launcher:save-import] failed", r.stderr)
        os.remove(self.save + ".import.tmp")

        big = write(os.path.join(self.tmp.name, "big.srm"), b"b" * 65536)
        r = lm("save-import", "--save", self.save, big, limit=16384)
        self.assertEqual(r.stdout, "Could not import the save; the existing save was kept.\n")
        self.assertEqual(read(self.save), b"n" * 8192)
        self.assertFalse(os.path.exists(self.save + ".import.tmp"))

    def test_clear_and_usage(self):
        self.assertEqual(lm("save-clear", "--save", self.save).returncode, 0)
        self.assertEqual(read(self.save + ".bak"), b"o" * 8192)
        self.assertFalse(os.path.exists(self.save))
        for bad in (["save-import", "x"], ["save-import", "--save", self.save], ["save-clear"],
                    ["save-import", "--save", self.save, "--expect", "-1", "x"]):
            self.assertEqual(lm(*bad).returncode, 2, bad)


if __name__ == "__main__":
    unittest.main()
