#!/usr/bin/env python3
"""`lmtool memcard-format`: the written image checked byte by byte here, and
the cases that must leave no card and change no file."""
import hashlib
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)


def fmt(path, limit=None):
    def child():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run([LMTOOL, "memcard-format", path], capture_output=True, preexec_fn=child).returncode


class MemcardFormat(unittest.TestCase):
    def test_image(self):
        with tempfile.TemporaryDirectory() as d:
            card = os.path.join(d, "card.mcd")
            self.assertEqual(fmt(card), 0)
            self.assertEqual(stat.S_IMODE(os.stat(card).st_mode), 0o600)
            with open(card, "rb") as f:
                data = f.read()
            self.assertEqual(len(data), 131072)
            self.assertEqual(data[:16].hex(), "4d43" + "00" * 14)
            frames = [data[i * 128:(i + 1) * 128] for i in range(64)]
            self.assertEqual(frames[0], b"MC" + bytes(125) + b"\x0e")
            for i in range(1, 16):
                self.assertEqual(frames[i], b"\xa0" + bytes(7) + b"\xff\xff" + bytes(117) + b"\xa0")
            for i in range(16, 36):
                self.assertEqual(frames[i], b"\xff" * 4 + bytes(4) + b"\xff\xff" + bytes(118))
            for i in range(36):
                x = 0
                for b in frames[i][:127]:
                    x ^= b
                self.assertEqual(frames[i][127], x, i)
            self.assertEqual(b"".join(frames[36:63]), bytes(27 * 128))
            self.assertEqual(frames[63], frames[0])
            self.assertEqual(data[8192:], b"\xff" * (131072 - 8192))

    def test_refusals_change_nothing(self):
        with tempfile.TemporaryDirectory() as d:
            card = os.path.join(d, "card.mcd")
            self.assertEqual(fmt(card), 0)
            before = (hashlib.sha256(open(card, "rb").read()).hexdigest(), os.stat(card).st_mtime_ns)
            self.assertEqual(fmt(card), 1)
            self.assertEqual((hashlib.sha256(open(card, "rb").read()).hexdigest(), os.stat(card).st_mtime_ns), before)
            self.assertEqual(fmt(d), 1)
            self.assertEqual(fmt(os.path.join(d, "missing", "card.mcd")), 1)
            limited = os.path.join(d, "limited.mcd")
            self.assertEqual(fmt(limited, limit=64 * 1024), 1)
            self.assertFalse(os.path.exists(limited))
            self.assertEqual(subprocess.run([LMTOOL, "memcard-format"], capture_output=True).returncode, 2)


if __name__ == "__main__":
    unittest.main()
