#!/usr/bin/env python3
"""`lmtool binds n64|nes|genesis|gb`: the console runtimes' binding files.

Files are built and read here as raw text; the expected files come from the
tables of each runtime's format and from SDL's own key names."""
import ctypes
import hashlib
import json
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)

_sdl = ctypes.CDLL("libSDL2-2.0.so.0")
_sdl.SDL_GetScancodeName.restype = ctypes.c_char_p
_sdl.SDL_GetScancodeName.argtypes = [ctypes.c_int]


def sdl_name(code):
    name = _sdl.SDL_GetScancodeName(code).decode() if 0 < code < 512 else ""
    return name or "None"


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def sha(data):
    return hashlib.sha256(data).hexdigest()


class Files(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def put(self, name, text):
        with open(self.path(name), "wb") as f:
            f.write(text.encode() if isinstance(text, str) else text)
        return self.path(name)

    def get(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def binds(self, console, path, *steps, rc=0, limited=False, timeout=30):
        r = subprocess.run([LMTOOL, "binds", console, path, *map(str, steps)], capture_output=True, text=True,
                           timeout=timeout, preexec_fn=limit_file_size if limited else None)
        self.assertEqual(r.returncode, rc, r.stdout + r.stderr)
        return json.loads(r.stdout.splitlines()[-1])


# --- N64 ---------------------------------------------------------------------

N64_KEYS = ["A", "B", "Z", "START", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT", "L", "R", "C_UP", "C_DOWN",
            "C_LEFT", "C_RIGHT", "STICK_UP", "STICK_DOWN", "STICK_LEFT", "STICK_RIGHT"]
NONE = (0, -1)
N64_KB = [((1, 27), NONE), ((1, 29), NONE), ((1, 225), (1, 44)), ((1, 40), (1, 88)), ((1, 82), NONE),
          ((1, 81), NONE), ((1, 80), NONE), ((1, 79), NONE), ((1, 20), NONE), ((1, 8), NONE), ((1, 12), NONE),
          ((1, 14), NONE), ((1, 13), NONE), ((1, 15), NONE), ((1, 26), NONE), ((1, 22), NONE), ((1, 4), NONE),
          ((1, 7), NONE)]
N64_PAD = [((2, 0), NONE), ((2, 1), NONE), ((3, 4), (3, 5)), ((2, 6), NONE), ((2, 11), NONE), ((2, 12), NONE),
           ((2, 13), NONE), ((2, 14), NONE), ((2, 9), NONE), ((2, 10), NONE), ((4, 3), NONE), ((3, 3), NONE),
           ((4, 2), NONE), ((3, 2), NONE), ((4, 1), NONE), ((3, 1), NONE), ((4, 0), NONE), ((3, 0), NONE)]
N64_FORM = {1: "key", 2: "button", 3: "axis+", 4: "axis-", 5: "joybtn", 6: "joyaxis+", 7: "joyaxis-"}
N64_HEADER = ("# Harnwick input bindings - managed by the launcher's\n"
              "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
              "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
              "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n")


def n64_table(kb=N64_KB, pad=N64_PAD):
    return [[list(map(list, slots)) for slots in dev] for dev in (kb, pad)]


def n64_file(table):
    out = N64_HEADER
    for dev, rows in zip(("kb", "pad"), table):
        for key, slots in zip(N64_KEYS, rows):
            for idx, (kind, index) in enumerate(slots):
                field = "%s:%d" % (N64_FORM[kind], index) if kind in N64_FORM else "none"
                out += "%s.%s.%d=%s\n" % (dev, key, idx, field)
    return out.encode()


class N64(Files):
    def test_one_change_writes_the_whole_file(self):
        cfg = self.path("input.cfg")
        got = self.binds("n64", cfg, "set", 1, 3, 1, 5, 7)
        want = n64_table()
        want[1][3][1] = [5, 7]
        self.assertEqual([got["kb"], got["pad"]], want)
        self.assertEqual(self.get("input.cfg"), n64_file(want))

    def test_reading(self):
        cases = [
            # a slot-1 line counts only after its slot-0 line
            ("pad.Z.0=axis+:4\npad.Z.1=axis+:5\n", 1, 2, [[3, 4], [3, 5]]),
            ("pad.Z.1=axis+:5\npad.Z.0=axis+:4\n", 1, 2, [[3, 4], [0, -1]]),
            ("kb.A.0=joyaxis-:2\nkb.A.1=joybtn:3\n", 0, 0, [[7, 2], [5, 3]]),
            ("kb.A.0=none\r\n", 0, 0, [[0, -1], [0, -1]]),
        ] + [(line + "\n", 0, 0, [[1, 27], [0, -1]]) for line in [
            "kbd.A.0=key:4", "kb.a.0=key:4", "KB.A.0=key:4", "kb.A.2=key:4", "kb.A=key:4", "kb.A.0 key:4",
            "kb.A.0=kez:4", "kb.A.0=keys:4", "kb.A.0=key:", "kb.A.0=key4", "# kb.A.0=key:4", "kb.A.0.0=key:4"]]
        for text, dev, inp, want in cases:
            with self.subTest(text=text):
                got = self.binds("n64", self.put("input.cfg", text))
                self.assertEqual(got["kb" if dev == 0 else "pad"][inp], want)

    def test_long_lines_are_read_in_pieces(self):
        # the part of a 255-byte piece's line that follows it is read as a line of its own
        # and a line cut after 255 bytes is read as far as it goes
        text = "#" + "x" * 254 + "kb.B.1=key:9\n" + "kb.A.1=key:" + "0" * 250 + "5\n"
        got = self.binds("n64", self.put("input.cfg", text))
        self.assertEqual(got["kb"][1], [[1, 29], [1, 9]])
        self.assertEqual(got["kb"][0], [[1, 27], [1, 0]])

    def test_cleared_and_unknown_kinds_stay_none(self):
        cfg = self.path("input.cfg")
        self.binds("n64", cfg, "set", 0, 3, 0, 0, -1, "set", 1, 0, 0, 0, -1, "set", 0, 1, 0, 9, 3)
        text = self.get("input.cfg").decode()
        for line in ("kb.START.0=none", "pad.A.0=none", "kb.B.0=none"):
            self.assertIn(line + "\n", text)
        got = self.binds("n64", cfg)
        self.assertEqual(got["kb"][3], [[0, -1], [1, 88]])
        self.assertEqual(got["pad"][0], [[0, -1], [0, -1]])
        self.assertEqual(got["kb"][1], [[0, -1], [0, -1]])

    def test_out_of_range_writes_nothing(self):
        cfg = self.path("input.cfg")
        got = self.binds("n64", cfg, "set", 2, 0, 0, 1, 4, "set", 0, 18, 0, 1, 4, "set", 0, 0, 2, 1, 4,
                         "set", -1, 0, 0, 1, 4, "reset", 2, rc=1)
        self.assertEqual(got["results"], [0, 0, 0, 0, 0])
        self.assertEqual([got["kb"], got["pad"]], n64_table())
        self.assertFalse(os.path.exists(cfg))

    def test_labels(self):
        cases = [(2, 4, "Back"), (4, 1, "L-Stick Up"), (0, 0, "\u2014"), (1, 600, "Key 600"), (5, 3, "Btn 3"),
                 (1, 4, "A"), (2, 15, "Button"), (3, 4, "LT"), (3, 6, "Axis+"), (4, 0, "L-Stick Left"),
                 (6, 2, "Axis 2+"), (7, 1, "Axis 1-"), (9, 1, "\u2014")]
        steps = [x for kind, index, _ in cases for x in ("label", kind, index)]
        got = self.binds("n64", "", *steps)
        self.assertEqual(got["labels"], [label for _, _, label in cases])

    def test_reset_device_restores_the_pad(self):
        cfg = self.path("input.cfg")
        self.binds("n64", cfg, "set", 1, 2, 1, 0, -1, "set", 1, 17, 0, 2, 3, "set", 0, 0, 0, 1, 5)
        got = self.binds("n64", cfg, "reset", 1)
        kb = list(N64_KB)
        kb[0] = ((1, 5), NONE)
        self.assertEqual([got["kb"], got["pad"]], n64_table(kb=kb))
        self.assertEqual(self.get("input.cfg"), n64_file(n64_table(kb=kb)))


# --- NES ---------------------------------------------------------------------

NES_INPUTS = ["up", "down", "left", "right", "a", "b", "start", "select"]
NES_P1 = [82, 81, 80, 79, 29, 27, 40, 49]
NES_P2 = [26, 22, 4, 7, 14, 15, 49, 229]
RUNNER_ORDER = ["a", "b", "select", "start", "up", "down", "left", "right"]
CAMERA = [("look_up", 96), ("look_down", 90), ("look_left", 92), ("look_right", 94), ("roll_left", 95),
          ("roll_right", 97), ("zoom_in", 87), ("zoom_out", 86), ("sprite_smaller", 89), ("sprite_larger", 91),
          ("reset", 93), ("toggle", 98)]
GAMEPAD = ("a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\nleft = dpleft\n"
           "right = dpright\ndeadzone = 16000\nanalog = true\n\n")


def nes_camera_section():
    return ("[camera]\n# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\n"
            + "".join("%s = %s\n" % (k, sdl_name(c)) for k, c in CAMERA) + "\n")


def nes_template(camera=True):
    t = ("# NES Controller Keybinds\n# Edit key names to customize. Use SDL key names.\n"
         "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
         "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n\n")
    for n, codes in ((1, NES_P1), (2, NES_P2)):
        t += "[player%d]\n" % n
        t += "".join("%s = %s\n" % (k, sdl_name(codes[NES_INPUTS.index(k)])) for k in RUNNER_ORDER) + "\n"
    t += ("[zapper]\n# Mouse as the Zapper light gun (default on for Zapper games):\n"
          "# left click = trigger, mouse position = aim.  Set false to disable.\nmouse = true\n"
          "# Show a crosshair at the aim point (and hide the OS cursor).\ncrosshair = true\n\n")
    if camera:
        t += nes_camera_section()
    t += ("# Gamepad bindings (SDL game-controller button names).\n"
          "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
          "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
          "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
          "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
          "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n\n")
    t += "[gamepad1]\n" + GAMEPAD + "[gamepad2]\n" + GAMEPAD
    return t.encode()


def section_bytes(data, header):
    """The lines of one section, its header included, up to the next header."""
    lines = data.split(b"\n")
    start = lines.index(header)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith(b"[")), len(lines))
    return b"\n".join(lines[start:end]).rstrip(b"\n")


class Nes(Files):
    def test_new_file_is_the_template_and_player3_is_added(self):
        ini = self.path("keybinds.ini")
        got = self.binds("nes", ini)
        self.assertEqual(self.get("keybinds.ini"), nes_template())
        self.assertEqual(got["players"], [NES_P1, NES_P2, [0] * 8, [0] * 8])
        # both Backslash by default
        self.assertEqual((got["players"][1][6], got["players"][0][7]), (49, 49))
        self.assertEqual(got["camera"], [c for _, c in CAMERA])
        self.assertEqual(got["zapper"], {"mouse": 1, "crosshair": 1})
        got = self.binds("nes", ini, "set", 2, 0, 44)
        self.assertEqual(self.get("keybinds.ini"), nes_template() + b"[player3]\nup = Space\n")
        self.assertEqual(self.binds("nes", ini)["players"][2], [44] + [0] * 7)

    def test_reading_keys_and_flags(self):
        text = ("[player1]\n  UP = space \nA=lshift\nb = Keypad 5\nstart =\nselect = nonsense\nturbo = X\n"
                "[player4]\ndown = ESC\n[zapper]\nmouse = YES\ncrosshair = on\n"
                "[camera]\nreset = BackSpace\n[gamepad1]\nleft = Z\n[player2]\n[other]\nright = Tab\n")
        got = self.binds("nes", self.put("keybinds.ini", text))
        self.assertEqual(got["players"][0], [44, 81, 80, 79, 225, 93, 0, 0])
        self.assertEqual(got["players"][3], [0, 41, 0, 0, 0, 0, 0, 0])
        self.assertEqual(got["players"][1], NES_P2)
        self.assertEqual(got["zapper"], {"mouse": 1, "crosshair": 0})
        self.assertEqual(got["camera"][10], 42)
        for value, on in (("true", 1), ("1", 1), ("Yes", 1), ("TRUE", 1), ("on", 0), ("2", 0), ("", 0)):
            with self.subTest(value=value):
                got = self.binds("nes", self.put("keybinds.ini", "[zapper]\nmouse = %s\n" % value))
                self.assertEqual(got["zapper"]["mouse"], on)

    def test_older_file_gains_only_the_camera_keys(self):
        old = nes_template(camera=False)
        self.put("keybinds.ini", old)
        self.binds("nes", self.path("keybinds.ini"))
        new = self.get("keybinds.ini")
        self.assertEqual(sha(new[:len(old)]), sha(old))
        self.assertEqual(new[len(old):].decode(), "[camera]\n" + "".join("%s = %s\n" % (k, sdl_name(c)) for k, c in CAMERA))
        # some keys present: only the others are added, the user's stay
        part = old + b"[camera]\nzoom_in = P\n"
        self.put("keybinds.ini", part)
        got = self.binds("nes", self.path("keybinds.ini"))
        self.assertEqual(got["camera"][6], 19)
        new = self.get("keybinds.ini")
        self.assertEqual(new.count(b"zoom_in"), 1)
        self.assertEqual(new.count(b"[camera]"), 1)
        self.assertTrue(all(("%s = " % k).encode() in new for k, _ in CAMERA))

    def test_codes_without_a_name_are_written_none(self):
        ini = self.path("keybinds.ini")
        got = self.binds("nes", ini, "set", 0, 0, 515, "camera", 0, 515, "set", 1, 2, 248)
        self.assertEqual(got["results"], [1, 1, 1])
        # Memory keeps what the file holds.
        self.assertEqual((got["players"][0][0], got["camera"][0], got["players"][1][2]), (0, 0, 0))
        text = self.get("keybinds.ini")
        self.assertIn(b"[player1]\na = Z\nb = X\nselect = \\\nstart = Return\nup = None\n", text)
        self.assertIn(b"look_up = None\n", text)
        got = self.binds("nes", ini)
        self.assertEqual((got["players"][0][0], got["camera"][0]), (0, 0))

    def test_gamepad_sections_never_change(self):
        ini = self.path("keybinds.ini")
        self.binds("nes", ini)
        # a user's own gamepad lines, with the same key names as the pad keys
        data = self.get("keybinds.ini").replace(b"[gamepad1]\na = a,b\n", b"[gamepad1]\na = y\nup = Space\n")
        self.put("keybinds.ini", data)
        pads = [sha(section_bytes(data, h)) for h in (b"[gamepad1]", b"[gamepad2]")]
        steps = [("set", 0, 0, 4), ("set", 0, 4, 5), ("reset", 0), ("set", 3, 0, 6), ("reset", 3),
                 ("zapper", 0, 0), ("camera", 11, 7), ("camera-reset",), ("set", 1, 4, 0)]
        for step in steps:
            got = self.binds("nes", ini, *step)
            self.assertEqual(got["results"], [1], step)
            data = self.get("keybinds.ini")
            self.assertEqual([sha(section_bytes(data, h)) for h in (b"[gamepad1]", b"[gamepad2]")], pads, step)
        self.assertEqual(got["players"], [NES_P1, NES_P2[:4] + [0] + NES_P2[5:], [0] * 8, [0] * 8])
        self.assertEqual(got["zapper"], {"mouse": 0, "crosshair": 0})

    def test_a_change_reads_back_past_copies_the_writer_cannot_reach(self):
        # The runner takes the last copy of a key and reads a line past 255
        # bytes as lines of its own; the change must still be what it reads.
        cases = [
            ("[player2]\nb = L\n[player2]\nb = K\n", "[player2]\nb = Left Shift\n"),
            ("[player1]\n" + "#" * 255 + "[player2]\nb = K\n", "[player2]\nb = Left Shift\n"),
        ]
        for text, tail in cases:
            with self.subTest(text=text[:40]):
                ini = self.put("keybinds.ini", text)
                got = self.binds("nes", ini, "set", 1, 5, 225)
                self.assertEqual(got["results"], [1])
                self.assertTrue(self.get("keybinds.ini").decode().endswith(tail))
                self.assertEqual(self.binds("nes", ini)["players"][1][5], 225)
        # A tidy file is changed in place.
        ini = self.put("keybinds.ini", "[player2]\nb = L\n\n[zapper]\n")
        self.binds("nes", ini, "set", 1, 5, 225)
        self.assertEqual(self.get("keybinds.ini").decode().split("[camera]")[0],
                         "[player2]\nb = Left Shift\n\n[zapper]\n\n")

    def test_out_of_range_does_nothing(self):
        ini = self.path("keybinds.ini")
        self.binds("nes", ini)
        before = self.get("keybinds.ini")
        got = self.binds("nes", ini, "set", 4, 0, 5, "set", 0, 8, 5, "set", -1, 0, 5, "reset", 4, "camera", 12, 5,
                         "camera", -1, 5, rc=1)
        self.assertEqual(got["results"], [0] * 6)
        self.assertEqual(self.get("keybinds.ini"), before)


# --- Genesis -----------------------------------------------------------------

GEN_NAMES = ["Up", "Down", "Left", "Right", "A", "B", "C", "Start", "X", "Y", "Z", "Mode"]
GEN_P1 = [82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42]
GEN_P2 = [12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56]
GEN_PAD = [11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4]


def gen_lines(keys=GEN_P1, pads=None):
    pads = pads or ["button:%d" % b for b in GEN_PAD]
    return (["key.%s = %d" % (n, k) for n, k in zip(GEN_NAMES, keys)]
            + ["pad.%s = %s" % (n, p) for n, p in zip(GEN_NAMES, pads)])


class Genesis(Files):
    def test_first_change_writes_the_section(self):
        ini = self.path("settings.ini")
        got = self.binds("genesis", ini, "key", 0, 6, 44)
        keys = list(GEN_P1)
        keys[6] = 44
        self.assertEqual(self.get("settings.ini").decode(), "\n".join(["[input.p1]"] + gen_lines(keys)) + "\n")
        self.assertEqual(got["keys"][:2], [keys, GEN_P2])
        # a second player goes after an empty line
        self.binds("genesis", ini, "pad", 1, 0, 2, 3, -5)
        pads = ["button:%d" % b for b in GEN_PAD]
        pads[0] = "axis:3:-"
        self.assertEqual(self.get("settings.ini").decode(),
                         "\n".join(["[input.p1]"] + gen_lines(keys) + ["", "[input.p2]"] + gen_lines(GEN_P2, pads))
                         + "\n")

    def test_lines_are_replaced_in_place(self):
        before = ("; runner settings\n[video]\nscale = 3\n\n[input.p1]\n# my pad\npad.A   = button:1\n"
                  "custom = 7\n\tkey.Up=82\n\n[input.p2]\nkey.Up = 12\n\n[audio]\nrate=48000\n")
        ini = self.put("settings.ini", before)
        got = self.binds("genesis", ini, "pad", 0, 4, 1, 5, 0)
        self.assertEqual(got["pads"][0][4], [1, 5, 0])
        lines = self.get("settings.ini").decode().split("\n")
        new = gen_lines(pads=["button:%d" % b if i != 4 else "button:5" for i, b in enumerate(GEN_PAD)])
        rest = [line for line in new if not line.startswith(("pad.A ", "key.Up "))]
        self.assertEqual(lines[:9], ["; runner settings", "[video]", "scale = 3", "", "[input.p1]", "# my pad",
                                     "pad.A = button:5", "custom = 7", "key.Up = 82"])
        self.assertEqual(lines[9:9 + 22], rest)
        self.assertEqual("\n".join(lines[31:]).encode(), before.encode()[before.index("\n\n[input.p2]") + 1:])

    def test_a_bracket_without_a_close_does_not_end_the_section(self):
        # The reader keeps the section over a "[" line with no "]"; so must the writer.
        self.put("settings.ini", "[input.p2]\n[\nkey.Start = 7\n")
        got = self.binds("genesis", self.path("settings.ini"), "key", 1, 7, 95)
        self.assertEqual(got["results"], [1])
        self.assertEqual(self.get("settings.ini").decode().count("key.Start"), 1)
        self.assertEqual(self.binds("genesis", self.path("settings.ini"))["keys"][1][7], 95)

    def test_a_repeated_section_has_its_keys_replaced_too(self):
        # The reader takes the last copy, in whichever section of the player it is.
        self.put("settings.ini", "[input.p2]\nkey.Up = 9\n[input.p2]\nkey.Start = 2\n")
        got = self.binds("genesis", self.path("settings.ini"), "key", 1, 7, 95)
        self.assertEqual(got["results"], [1])
        text = self.get("settings.ini").decode()
        self.assertIn("[input.p2]\nkey.Start = 95\n", text)
        self.assertEqual(text.count("key.Start"), 1)
        self.assertEqual(self.binds("genesis", self.path("settings.ini"))["keys"][1][7], 95)

    def test_new_lines_go_before_the_empty_lines_that_end_a_section(self):
        ini = self.put("settings.ini", "[input.p1]\nkey.Up = 82\n\n\n[video]\nscale = 3\n")
        self.binds("genesis", ini, "key", 0, 1, 5)
        keys = list(GEN_P1)
        keys[1] = 5
        self.assertEqual(self.get("settings.ini").decode(),
                         "\n".join(["[input.p1]"] + gen_lines(keys) + ["", "", "[video]", "scale = 3"]) + "\n")

    def test_reading(self):
        text = ("[input.p1]\npad.Up = axis:3\npad.Down = axis:3:-\npad.Left=axis:2:+\npad.Right = bogus\n"
                "pad.A = none\n  key.Down = abc\nkey.up = 5\nkey.Left 9\n; key.Right = 9\n"
                "[input.p6]\nkey.Mode = 300\npad.Mode = button:7\n")
        got = self.binds("genesis", self.put("settings.ini", text))
        self.assertEqual(got["pads"][0][:5], [[2, 3, 1], [2, 3, -1], [2, 2, 1], [0, 0, 0], [0, 0, 0]])
        self.assertEqual(got["keys"][0][:4], [82, 0, 80, 79])
        self.assertEqual((got["keys"][5][11], got["pads"][5][11]), (300, [1, 7, 0]))
        # headers that select no player; one without "]" keeps the current section
        for header, player, want in [("[input.p7]", 0, 82), ("[Input.p1]", 0, 82), ("[input.p0]", 0, 82),
                                     ("[input.p1", 0, 82), ("[input.p2]\n[input.p1", 1, 5), ("[ input.p1]", 0, 82),
                                     ("[input.p1] ", 0, 5)]:
            with self.subTest(header=header):
                got = self.binds("genesis", self.put("settings.ini", header + "\nkey.Up = 5\n"))
                self.assertEqual(got["keys"][player][0], want)

    def test_reset_and_out_of_range(self):
        ini = self.path("settings.ini")
        self.binds("genesis", ini, "key", 2, 0, 5, "pad", 2, 1, 0, 0, 0)
        got = self.binds("genesis", ini, "reset", 2, "key", 6, 0, 5, "pad", 0, 12, 1, 1, 0, "reset", -1, rc=1)
        self.assertEqual(got["results"], [1, 0, 0, 0])
        self.assertEqual(got["keys"][2], [0] * 12)
        self.assertEqual(got["pads"][2], [[1, b, 0] for b in GEN_PAD])
        self.assertNotIn(b"[input.p7]", self.get("settings.ini"))


# --- Game Boy ----------------------------------------------------------------

GB_ACTIONS = ["up", "down", "left", "right", "a", "b", "start", "select"]
GB_DEFAULTS = [[82, 26], [81, 22], [80, 4], [79, 7], [29, 13], [27, 14], [40, 0], [42, 229]]


def gb_with(*changes):
    slots = [list(s) for s in GB_DEFAULTS]
    for action, slot, code in changes:
        slots[action][slot] = code
    return slots


def gb_line(action, slot, code):
    key = "keyboard.%s.%d" % (GB_ACTIONS[action], slot)
    return "%s=key:%d" % (key, code) if code else key + "=none"


class GameBoy(Files):
    def test_a_key_drives_one_slot(self):
        cases = [
            # (file, steps, expected changes from the defaults)
            ("", ("set", 1, 0, 26), [(1, 0, 26), (0, 1, 0)]),
            ("", ("set", 0, 1, 82), [(0, 1, 82), (0, 0, 0)]),
            ("keyboard.b.0=key:29\n", (), [(5, 0, 29), (4, 0, 0)]),
            ("keyboard.right.0 = key:30\nkeyboard.left.0=key:30\n", (), [(2, 0, 30), (3, 0, 0)]),
            ("keyboard.up.1=key:31\nkeyboard.start.0=key:31\n", (), [(6, 0, 31), (0, 1, 0)]),
            ("keyboard.start.1=key:82\n", (), [(6, 1, 82), (0, 0, 0)]),
        ]
        for text, steps, changes in cases:
            with self.subTest(text=text, steps=steps):
                prefs = self.put("runtime_prefs.ini", text)
                got = self.binds("gb", prefs, *steps)
                self.assertEqual(got["slots"], gb_with(*changes))
                self.assertEqual(self.binds("gb", prefs)["slots"], gb_with(*changes))

    def test_values(self):
        text = ("  keyboard.up.0\t=  key:5  \n#keyboard.down.0=key:6\nkeyboard.down.1=banana\nkeyboard.left.0=none\n"
                "keyboard.right.2=key:9\nkeyboard.a.0 := key:9\n[other]\nkeyboard.b.1=key:10\r\n")
        got = self.binds("gb", self.put("runtime_prefs.ini", text))
        self.assertEqual(got["slots"], gb_with((0, 0, 5), (2, 0, 0), (5, 1, 10)))

    def test_refused_codes_write_nothing(self):
        prefs = self.path("runtime_prefs.ini")
        self.binds("gb", prefs, "set", 0, 0, 5)
        os.utime(prefs, ns=(1_000_000_000, 1_000_000_000))
        before = self.get("runtime_prefs.ini")
        got = self.binds("gb", prefs, "set", 0, 0, 600, "set", 0, 0, 512, "set", 0, 0, -1, "set", 8, 0, 5,
                         "set", 0, 2, 5, rc=1)
        self.assertEqual(got["results"], [0] * 5)
        self.assertEqual(got["slots"], gb_with((0, 0, 5)))
        self.assertEqual(self.get("runtime_prefs.ini"), before)
        self.assertEqual(os.stat(prefs).st_mtime_ns, 1_000_000_000)
        got = self.binds("gb", prefs, "set", 0, 0, 511)
        self.assertEqual(got["slots"][0][0], 511)

    def test_only_the_binding_lines_change(self):
        text = ("volume=5\nkeyboard.up.0=key:82\n[section]\npalette = dmg\n  keyboard.a.0 = key:29\nlast=1\r\n"
                "keyboard.up.0 =key:82\nkeyboard.down.1=\ntail")
        prefs = self.put("runtime_prefs.ini", text)
        got = self.binds("gb", prefs, "set", 4, 0, 30)
        slots = gb_with((4, 0, 30))
        self.assertEqual(got["slots"], slots)
        # every copy of a key is replaced, so the change survives a reader that takes the last one
        want = (["volume=5", gb_line(0, 0, 82), "[section]", "palette = dmg", gb_line(4, 0, 30), "last=1",
                 gb_line(0, 0, 82), gb_line(1, 1, 22), "tail"]
                + [gb_line(a, s, slots[a][s]) for a in range(8) for s in range(2)
                   if (a, s) not in ((0, 0), (4, 0), (1, 1))])
        self.assertEqual(self.get("runtime_prefs.ini").decode(), "\n".join(want) + "\n")
        self.binds("gb", prefs, "set", 0, 0, 33)
        self.assertEqual(self.binds("gb", prefs)["slots"][0][0], 33)
        got = self.binds("gb", prefs, "reset")
        self.assertEqual(got["slots"], GB_DEFAULTS)
        self.assertEqual(self.binds("gb", prefs)["slots"], GB_DEFAULTS)

    def test_no_path_keeps_memory_only(self):
        got = self.binds("gb", "", "set", 1, 0, 26)
        self.assertEqual((got["results"], got["slots"]), ([1], gb_with((1, 0, 26), (0, 1, 0))))
        self.assertEqual(os.listdir(self.dir), [])


# --- every writer ------------------------------------------------------------

class CrashSafety(Files):
    def big(self, line):
        return "".join("%s%d=%s\n" % (line, i, "v" * 40) for i in range(40))

    def test_a_write_that_fails_keeps_the_old_file(self):
        n64 = self.path("input.cfg")
        self.binds("n64", n64)
        self.binds("n64", n64, "set", 0, 0, 1, 1, 5)
        nes = self.path("keybinds.ini")
        self.binds("nes", nes)
        gen = self.put("settings.ini", "[video]\n" + self.big("opt") + "[input.p1]\nkey.Up = 9\n")
        gb = self.put("runtime_prefs.ini", self.big("pref") + "keyboard.up.0=key:9\n")
        cases = [
            ("n64", n64, ("set", 0, 0, 0, 1, 4), lambda j: j["kb"][0][0], [1, 27]),
            ("n64", n64, ("reset", 0), lambda j: j["kb"][0][1], [1, 5]),
            ("nes", nes, ("set", 0, 0, 4), lambda j: j["players"][0][0], 82),
            ("nes", nes, ("reset", 1), lambda j: j["players"][1], NES_P2),
            ("nes", nes, ("zapper", 0, 0), lambda j: j["zapper"], {"mouse": 1, "crosshair": 1}),
            ("nes", nes, ("camera", 0, 4), lambda j: j["camera"][0], 96),
            ("nes", nes, ("camera-reset",), lambda j: j["camera"][0], 96),
            ("genesis", gen, ("key", 0, 0, 4), lambda j: j["keys"][0][0], 9),
            ("genesis", gen, ("pad", 0, 0, 1, 3, 0), lambda j: j["pads"][0][0], [1, 11, 0]),
            ("genesis", gen, ("reset", 0), lambda j: j["keys"][0][0], 9),
            ("gb", gb, ("set", 0, 0, 4), lambda j: j["slots"][0], [9, 26]),
            ("gb", gb, ("reset",), lambda j: j["slots"][0], [9, 26]),
        ]
        for console, path, step, pick, old in cases:
            with self.subTest(console=console, step=step):
                self.assertGreater(os.path.getsize(path), 1024)
                before = self.get(os.path.basename(path))
                names = sorted(os.listdir(self.dir))
                got = self.binds(console, path, *step, rc=1, limited=True)
                self.assertEqual(got["results"], [0])
                self.assertEqual(pick(got), old)
                self.assertEqual(self.get(os.path.basename(path)), before)
                self.assertEqual(sorted(os.listdir(self.dir)), names)

    def test_a_nes_file_that_cannot_be_created_or_extended(self):
        ini = self.path("keybinds.ini")
        got = self.binds("nes", ini, limited=True)
        self.assertEqual(got["players"][0], NES_P1)
        self.assertEqual(os.listdir(self.dir), [])
        # an older file that cannot take the camera keys keeps its bytes
        old = nes_template(camera=False)
        self.put("keybinds.ini", old)
        got = self.binds("nes", ini, limited=True)
        self.assertEqual(got["camera"][0], 96)
        self.assertEqual(self.get("keybinds.ini"), old)
        self.assertEqual(os.listdir(self.dir), ["keybinds.ini"])
        # the first camera keys fit, a later one does not: the file goes back to its old bytes
        small = "[player1]\nup = W\n" + "# " + "x" * 955 + "\n"
        self.put("keybinds.ini", small)
        got = self.binds("nes", ini, limited=True)
        self.assertEqual(got["players"][0][0], 26)
        self.assertEqual(self.get("keybinds.ini").decode(), small)
        self.assertEqual(os.listdir(self.dir), ["keybinds.ini"])

    def test_a_fifo_is_never_waited_on_or_rewritten(self):
        for console, name, step in (("genesis", "settings.ini", ("key", 0, 0, 4)),
                                    ("gb", "runtime_prefs.ini", ("set", 0, 0, 4)),
                                    ("gb", "runtime_prefs.ini", ("reset",))):
            with self.subTest(console=console, step=step):
                path = self.path(name)
                if not os.path.exists(path):
                    os.mkfifo(path)
                got = self.binds(console, path, *step, rc=1, timeout=10)
                self.assertEqual(got["results"], [0])
                self.assertTrue(stat.S_ISFIFO(os.stat(path).st_mode))
        self.assertEqual(sorted(os.listdir(self.dir)), ["runtime_prefs.ini", "settings.ini"])


if __name__ == "__main__":
    unittest.main()
