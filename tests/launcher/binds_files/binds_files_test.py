#!/usr/bin/env python3
"""`lmtool binds generic` and `lmtool binds kbp`: the key file's first-start
bytes against a golden built here from SDL's own names, how the save reaches
the disk, the profile folder rules, and the profile files read raw."""
import ctypes
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)

HEADER = [
    "# Controller Keybinds",
    "# Edit values to customize. Restart the game to apply.",
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,",
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,",
    '# Backspace, Escape, Backslash. Use "None" to leave a button unbound.',
    "#",
    "# l2/r2/l3/r3 are only used by systems with a deeper button set than",
    "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.",
    "#",
    "# Both players default to the same keys. Only a player whose Input",
    "# source is Keyboard reads them, so this is not a conflict unless you",
    "# put BOTH players on the keyboard -- rebind one if you do.",
    "",
]
BUTTONS = ["a", "b", "x", "y", "l", "r", "start", "select", "up", "down", "left", "right",
           "l2", "r2", "l3", "r3"]
DEFAULTS = [27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0]


def sdl_name(code):
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl.SDL_GetScancodeName.restype = ctypes.c_char_p
    name = sdl.SDL_GetScancodeName(code).decode()
    return name or "None"


def golden_first_start():
    text = "".join(line + "\n" for line in HEADER)
    assert len(text) == 638
    for player in (1, 2):
        text += "[player%d]\n" % player
        for name, code in zip(BUTTONS, DEFAULTS):
            text += "%-7s = %s\n" % (name, sdl_name(code) if code else "None")
        text += "\n"
    return text.encode()


def lmtool(*args, cwd=None, env=None):
    r = subprocess.run([LMTOOL, "binds", *args], capture_output=True, cwd=cwd, env=env, timeout=60)
    last = r.stdout.decode().rstrip("\n").split("\n")[-1] if r.stdout else ""
    return r, (json.loads(last) if last.startswith("{") else None)


class Generic(unittest.TestCase):
    def test_first_start_writes_the_defaults(self):
        with tempfile.TemporaryDirectory() as d:
            r, out = lmtool("generic", "", cwd=d)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn(b"[Keybinds] Wrote keybinds.ini\n", r.stdout)
            path = os.path.join(d, "keybinds.ini")
            with open(path, "rb") as f:
                data = f.read()
            gold = golden_first_start()
            self.assertEqual(data, gold)
            gold_path = os.path.join(d, "golden")
            with open(gold_path, "wb") as f:
                f.write(gold)
            sums = subprocess.run(["sha256sum", path, gold_path], capture_output=True, check=True)
            first, second = [line.split()[0] for line in sums.stdout.decode().splitlines()]
            self.assertEqual(first, second)
            self.assertEqual(first.encode(), hashlib.sha256(gold).hexdigest().encode())
            self.assertEqual(out["players"][0], DEFAULTS)
            self.assertEqual(out["players"][1], DEFAULTS)
            self.assertEqual(out["players"][2], [0] * 16)
            self.assertEqual(out["path"], "keybinds.ini")

            r, out = lmtool("generic", "", cwd=d)
            self.assertIn(b"[Keybinds] Loaded keybinds.ini\n", r.stdout)
            self.assertNotIn(b"Wrote", r.stdout)

    def test_steps_in_order(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "k.ini")
            r, out = lmtool("generic", path, "set", "3", "0", "515", "read", "1", "40,82", "save",
                            "reset", "3", "set", "9", "1", "44", "read", "1", "44", "read", "3", "")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(out["saves"], [1])
            self.assertEqual(out["pads"], [384, 1 << 11, 0])
            self.assertEqual(out["players"][2], [0] * 16)
            self.assertEqual(out["players"][0][1], 44)
            with open(path, "rb") as f:
                text = f.read().decode()
            self.assertIn("[player3]\na       = Mouse3\nb       = None\n", text)

    def test_failed_save_and_usage(self):
        with tempfile.TemporaryDirectory() as d:
            r, out = lmtool("generic", os.path.join(d, "missing", "k.ini"), "save")
            self.assertEqual(r.returncode, 1)
            self.assertEqual(out["saves"], [0])
            self.assertNotIn(b"Wrote", r.stdout)
            r, out = lmtool("generic", "x" * 4096, "save")
            self.assertEqual(r.returncode, 1)
            self.assertEqual((out["valid"], out["path"]), (0, ""))
            self.assertIn(b"[Keybinds] Host keyboard-bind path is too long\n", r.stderr)
            for args in (["generic"], ["generic", "f", "set", "1"], ["generic", "f", "read", "1", "600"],
                         ["nosuch"], []):
                r, _ = lmtool(*args, cwd=d)
                self.assertEqual(r.returncode, 2, args)
            self.assertEqual(os.listdir(d), [])

    def test_save_reaches_the_disk_before_the_rename(self):
        if not shutil.which("strace"):
            self.skipTest("strace is not installed")
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "keybinds.ini")
            with open(path, "wb") as f:
                f.write(b"[player1]\na = Q\n")
            log = os.path.join(d, "trace")
            r = subprocess.run(["strace", "-f", "-o", log, "-e",
                                "trace=open,openat,creat,rename,renameat,renameat2,fsync,fdatasync,close",
                                LMTOOL, "binds", "generic", path, "save"], capture_output=True, timeout=60)
            if r.returncode != 0 and b"ptrace" in r.stderr:
                self.skipTest("ptrace is not allowed here")
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(log) as f:
                calls = [re.sub(r"^\d+\s+", "", line) for line in f.read().splitlines()]
            quoted = '"%s"' % path
            for c in calls:
                if c.startswith(("open(", "openat(")) and quoted + "," in c:
                    self.assertNotRegex(c, r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", c)
                self.assertFalse(c.startswith("creat(") and quoted in c, c)
            renames = [i for i, c in enumerate(calls)
                       if c.startswith("rename") and c.rstrip().endswith(quoted + ") = 0")]
            self.assertEqual(len(renames), 1, calls)
            at = renames[0]
            temp = re.search(r'"([^"]+)", ', calls[at]).group(1)
            self.assertNotEqual(temp, path)
            opened = [i for i, c in enumerate(calls[:at]) if '"%s"' % temp in c and c.startswith("open")]
            self.assertTrue(opened)
            fd = re.search(r"= (\d+)$", calls[opened[-1]]).group(1)
            synced = [c for c in calls[opened[-1]:at] if c.startswith(("fsync(%s)" % fd, "fdatasync(%s)" % fd))]
            self.assertTrue(synced, calls[opened[-1]:at])
            self.assertEqual(sorted(os.listdir(d)), ["keybinds.ini", "trace"])


def env_with(**names):
    env = {k: v for k, v in os.environ.items()
           if k not in ("APPDATA", "XDG_CONFIG_HOME", "HOME", "RUVEVA_ZE_KEYBOARD_PROFILES_DIR", "MY_DIR")}
    env.update(names)
    return env


class Profiles(unittest.TestCase):
    def test_folder(self):
        cases = [
            (dict(MY_DIR="/o", RUVEVA_ZE_KEYBOARD_PROFILES_DIR="/r", HOME="/h"), ["--override", "MY_DIR"], "/o"),
            (dict(MY_DIR="", RUVEVA_ZE_KEYBOARD_PROFILES_DIR="/r"), ["--override", "MY_DIR"], "/r/snes"),
            (dict(RUVEVA_ZE_KEYBOARD_PROFILES_DIR="/r", APPDATA="/a"), [], "/r/snes"),
            (dict(RUVEVA_ZE_KEYBOARD_PROFILES_DIR="", APPDATA="/a", XDG_CONFIG_HOME="/x"), [],
             "/a/ruveva-ze/keyboard-profiles/snes"),
            (dict(APPDATA="/a"), ["--private", "mine/keys"], "/a/mine/keys"),
            (dict(XDG_CONFIG_HOME="/x", HOME="/h"), [], "/x/ruveva-ze/keyboard-profiles/snes"),
            (dict(XDG_CONFIG_HOME="x", HOME="/h"), [], "/h/.config/ruveva-ze/keyboard-profiles/snes"),
            (dict(HOME="/h"), [], "/h/.config/ruveva-ze/keyboard-profiles/snes"),
            (dict(APPDATA="", XDG_CONFIG_HOME="rel"), [], None),
            (dict(), [], None),
        ]
        for names, args, want in cases:
            with self.subTest(names=names, args=args):
                r, out = lmtool("kbp", "dir", "snes", *args, env=env_with(**names))
                self.assertEqual(r.returncode, 0 if want else 1, r.stderr)
                self.assertEqual(out["dir"], want or "")
        r, out = lmtool("kbp", "dir", "", env=env_with(HOME="/h"))
        self.assertEqual((r.returncode, out["dir"]), (1, ""))
        r, out = lmtool("kbp", "dir", "snes", env=env_with(HOME="/" + "h" * 1100))
        self.assertEqual(r.returncode, 1)

    def test_names(self):
        r, out = lmtool("kbp", "check", "con", "COM1.txt", " a", "a.", "a/b", "n" * 33, "default", "DEFAULT",
                        "Fast (2)")
        self.assertEqual(r.returncode, 0)
        self.assertEqual(out["codes"], [1, 1, 1, 1, 1, 1, 2, 2, 0])

    def test_files(self):
        with tempfile.TemporaryDirectory() as d:
            r, out = lmtool("kbp", "save", d, "fast", "nes", "2", "4,0,82,81,515,0")
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "fast.ini"), "rb") as f:
                lines = f.read().decode().split("\n")
            self.assertEqual(lines[:5], [
                "# nes keyboard profile: one player's keys. The file name is the",
                "# profile's name. Values are SDL key names, which name a key by its",
                '# place on the keyboard; "None" leaves an input unbound; a second name after a comma is '
                "the alternate key.",
                "",
                "[player1]",
            ])
            rows = [re.fullmatch(r"(.{9}) = (.*)", line) for line in lines[5:-1]]
            self.assertTrue(all(rows), lines)
            self.assertEqual([(m.group(1).rstrip(), m.group(2)) for m in rows],
                             [("up", sdl_name(4)), ("down", "%s, %s" % (sdl_name(82), sdl_name(81))),
                              ("left", "None")])
            self.assertEqual(lines[-1], "")
            r, out = lmtool("kbp", "save", d, "Fast", "nes", "1", "4")
            self.assertEqual((r.returncode, out["result"]), (1, 3))
            r, out = lmtool("kbp", "save", d, "Slow", "snes", "1", "514")
            with open(os.path.join(d, "Slow.ini"), "rb") as f:
                self.assertIn(b"\n[player1]\nup        = Mouse2\n", f.read())

            r, out = lmtool("kbp", "list", d)
            self.assertEqual(out["names"], ["Default", "fast", "Slow"])
            r, out = lmtool("kbp", "list", d, "2")
            self.assertEqual(out["names"], ["Default", "fast"])
            r, out = lmtool("kbp", "rename", d, "fast", "slow")
            self.assertEqual((r.returncode, out["result"]), (1, 3))
            r, out = lmtool("kbp", "rename", d, "fast", "Fast")
            self.assertEqual((r.returncode, out["result"]), (0, 0))
            r, out = lmtool("kbp", "delete", d, "SLOW")
            self.assertEqual(out["result"], 0)
            r, out = lmtool("kbp", "delete", d, "Default")
            self.assertEqual(out["result"], 2)
            self.assertEqual(os.listdir(d), ["Fast.ini"])
            r, _ = lmtool("kbp", "rename", d, "x")
            self.assertEqual(r.returncode, 2)


if __name__ == "__main__":
    unittest.main()
