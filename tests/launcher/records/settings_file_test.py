#!/usr/bin/env python3
"""config.ini through `lmtool settings`: loading, saving (checked on the raw
bytes of the file) and the hosts that use no file at all."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)


def lmtool(*args, cwd=None):
    r = subprocess.run([LMTOOL, "settings", *args], capture_output=True, cwd=cwd)
    return r


def load(host, data):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "config.ini")
        with open(path, "wb") as f:
            f.write(data)
        r = lmtool(host, path)
        assert r.returncode == 0, r.stderr
        return json.loads(r.stdout)


class Load(unittest.TestCase):
    def test_values(self):
        cases = [
            # (host, file bytes, row, expected; None: the row does not apply)
            ("snes", b"[graphics]\nvsync = AdAptive ; note\n", "Graphics/VSync", 3),
            ("snes", b"[Sound]\nVolume = 150\n", "Sound/Volume", 0),
            ("snes", b"[Sound]\nVolume = +80\n", "Sound/Volume", 80),
            ("snes", b"[Sound]\nVolume = 80x\n", "Sound/Volume", 0),
            ("snes", b"[Sound]\nVolume = 99999999999\n", "Sound/Volume", 0),
            ("snes", b"[Graphics]\nShader = " + b"s" * 512 + b"\n", "Graphics/Shader", ""),
            ("snes", b"[Graphics]\nShader = a.glsl # x\n", "Graphics/Shader", "a.glsl # x"),
            ("snes", b"[Sound]\nVolume = " + b"1" * 3000 + b"\nVolume = 7\n", "Sound/Volume", 7),
            ("snes", b"[Controller]\nSourceP3 = 2\n", "Controller/SourceP3", None),
            ("wii", b"[Controller]\nSourceP3 = 2\n", "Controller/SourceP3", 2),
            ("wii", b"[Graphics]\nViewMode = 2\n", "Graphics/ViewMode", 2),
            ("wii", b"[Graphics]\nViewMode = 3\n", "Graphics/ViewMode", 0),
            ("snes", b"[Graphics]\nOutputMethod = opengl\n", "Graphics/OutputMethod", 2),
            ("snes", b"[Graphics]\nDisplayAspect = SquarePixels\n", "Graphics/DisplayAspect", 1),
            ("snes", b"[Graphics]\nInternalResolution = 2\n", "Graphics/InternalResolution", 2),
            ("snes", b"[Graphics]\nInternalResolution = 3\n", "Graphics/InternalResolution", 0),
            ("snes", b"[General]\r\nSkipLauncher = TRUE\r\n", "General/SkipLauncher", 1),
            ("snes", b"[Rewind]\nDepth = 600\nInterval = 61\n", "Rewind/Depth", 600),
            ("snes", b"[Rewind]\nInterval = 61\n", "Rewind/Interval", 0),
            ("snes", b"[BindingsP8]\nPad23 = 1005\n", "BindingsP8/Pad23", 1005),
            ("snes", b"[BindingsP1]\nKey0 = 518\n", "BindingsP1/Key0", 0),
            # A section header without "]" leaves no section open.
            ("snes", b"[Sound\nVolume = 5\n", "Sound/Volume", 0),
            ("snes", b"[Sound]\nVol\x00ume = 5\nVolume = 6\x007\n", "Sound/Volume", 0),
        ]
        for host, data, row, want in cases:
            with self.subTest(host=host, data=data[:40], row=row):
                got = load(host, data)
                if want is None:
                    self.assertNotIn(row, got)
                else:
                    self.assertEqual(got[row], want)

    def test_hostile_bytes_load_without_a_crash(self):
        data = b"\x00\xff[\r\n=\n[[[]]]\n=" + b"x" * 100 * 1024 + b"\n[Sound]\nVolume=3\n"
        self.assertEqual(load("wii", data)["Sound/Volume"], 3)

    def test_unsupported_host_prints_nothing(self):
        self.assertEqual(load("cdi", b"[Sound]\nVolume = 5\n"), {})

    def test_usage_errors(self):
        self.assertEqual(lmtool("snes").returncode, 2)
        self.assertEqual(lmtool("nes", "").returncode, 2)
        with tempfile.TemporaryDirectory() as d:
            self.assertEqual(lmtool("snes", "", "Sound/Nothing=1", cwd=d).returncode, 2)
            self.assertEqual(lmtool("snes", "", "Volume=1", cwd=d).returncode, 2)


class Save(unittest.TestCase):
    BASE = (b"; launcher settings\n"
            b"[Sound]\n"
            b"# volume in percent\n"
            b"Volume = 50\n"
            b"\n"
            b"[KeyMap]\n"
            b"Fullscreen = Alt+Return\n")

    def save(self, host, data, *assignments):
        d = tempfile.mkdtemp()
        path = os.path.join(d, "config.ini")
        if data is not None:
            with open(path, "wb") as f:
                f.write(data)
        r = lmtool(host, path, *assignments, cwd=d)
        self.assertEqual(r.returncode, 0, r.stderr)
        return path

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def test_only_the_changed_key_is_written(self):
        path = self.save("snes", self.BASE, "Sound/Volume=80")
        self.assertEqual(self.read(path), self.BASE.replace(b"Volume = 50", b"Volume = 80"))

    def test_unchanged_value_writes_nothing(self):
        path = self.save("snes", self.BASE, "Sound/Volume=50")
        self.assertEqual(self.read(path), self.BASE)

    def test_renderer_with_line_feed_is_not_written(self):
        path = self.save("snes", self.BASE, "Graphics/Renderer=gl\nVolume = 1")
        self.assertEqual(self.read(path), self.BASE)

    def test_out_of_range_values_are_refused(self):
        # Before, the tool ended with 0 and nothing saved.
        for assignment, message in (("Sound/Volume=101", "lmtool: Sound/Volume=101 is outside the row's range 0..100"),
                                    ("Sound/Volume=99999999999", "is outside the row's range"),
                                    ("Graphics/InternalResolution=3",
                                     "lmtool: Graphics/InternalResolution=3 is not one of the host's resolutions"),
                                    ("Graphics/VSync=0", "lmtool: Graphics/VSync=0 is outside the row's range")):
            d = tempfile.mkdtemp()
            path = os.path.join(d, "config.ini")
            with open(path, "wb") as f:
                f.write(self.BASE)
            r = lmtool("snes", path, "Sound/Volume=80", assignment, cwd=d)
            self.assertEqual(r.returncode, 2, assignment)
            self.assertIn(message, r.stderr.decode())
            self.assertEqual(self.read(path), self.BASE)

    def test_source_change_enables_the_gamepad(self):
        path = self.save("snes", self.BASE, "Controller/SourceP1=2")
        self.assertEqual(self.read(path), self.BASE +
                         b"\n[Controller]\nSourceP1 = 2\n\n[GamepadMap]\nEnableGamepad1 = true\n")

    def test_named_values_are_written_by_name(self):
        path = self.save("snes", b"", "Graphics/OutputMethod=1", "Graphics/VSync=2",
                         "Graphics/DisplayAspect=2")
        self.assertEqual(self.read(path),
                         b"[Graphics]\nOutputMethod = SDL-Software\nDisplayAspect = 1:1\nVSync = 0\n")

    def test_wii_player_keys_follow_the_table_order(self):
        path = self.save("wii", None, "Controller/NameP1=Ann", "Controller/GuidP3=abc",
                         "GamepadMap/DeadzoneP3=20", "Controller/SourceP3=1")
        self.assertEqual(self.read(path), b"[Controller]\nSourceP3 = 1\nGuidP3 = abc\nNameP1 = Ann\n\n"
                                          b"[GamepadMap]\nDeadzoneP3 = 20\n")

    def test_cdi_host_touches_no_file(self):
        d = tempfile.mkdtemp()
        path = os.path.join(d, "config.ini")
        with open(path, "wb") as f:
            f.write(self.BASE)
        os.utime(path, ns=(1_000_000_000, 1_000_000_000))
        r = lmtool("cdi", path, "Sound/Volume=80", cwd=d)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.read(path), self.BASE)
        self.assertEqual(os.stat(path).st_mtime_ns, 1_000_000_000)
        self.assertEqual(os.listdir(d), ["config.ini"])
        empty = tempfile.mkdtemp()
        r = lmtool("cdi", "", "Sound/Volume=80", cwd=empty)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(os.listdir(empty), [])

if __name__ == "__main__":
    unittest.main()
