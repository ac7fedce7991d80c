#!/usr/bin/env python3
"""`lmtool binds pads` and `lmtool binds psx-keys`: the gamepad mapping files
and the PlayStation key file.

Files are built and read here as raw text; the expected files come from the
pads' key and default tables and seed comments, and the token and key names
from SDL itself."""
import ctypes
import json
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

LMTOOL = os.path.abspath(sys.argv.pop(1))

_sdl = ctypes.CDLL("libSDL2-2.0.so.0")
for fn in ("SDL_GetScancodeName", "SDL_GameControllerGetStringForButton", "SDL_GameControllerGetStringForAxis"):
    getattr(_sdl, fn).restype = ctypes.c_char_p
    getattr(_sdl, fn).argtypes = [ctypes.c_int]


def sdl_key(code):
    name = _sdl.SDL_GetScancodeName(code).decode() if 0 < code < 512 else ""
    return name or "None"


def sdl_button(code):
    s = _sdl.SDL_GameControllerGetStringForButton(code)
    return s.decode() if s else ""


def sdl_axis(code):
    s = _sdl.SDL_GameControllerGetStringForAxis(code)
    return s.decode() if s else "axis"


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


# --- the pads ----------------------------------------------------------------

PSX_SEED = ("; Kestrune input mapping. PSX buttons are active when any listed\n"
            "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
            "; [gamepads] lists previously used pads (guid = display name).\n\n"
            "[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n")
SNES_SEED = ("; dovrail input mapping. A SNES button is active when any listed\n"
             "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
             "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
             "; [gamepads] lists previously used pads (guid = display name).\n\n")
N64_SEED = ("; brannock input mapping. An N64 input is active when its listed source is\n"
            "; pressed. Per-device overrides live in [mapping.<guid>], keyed by SDL\n"
            "; joystick GUID so each controller keeps its own layout.\n"
            "; [gamepads] lists previously used pads (guid = display name).\n"
            "; Keyboard binds are NOT here \u2014 they stay in the runners' own input.cfg.\n\n")


def pairs(text):
    return [tuple(p.split("=")) for p in text.split()]


PADS = {
    "psx": (pairs("up=dpup down=dpdown left=dpleft right=dpright triangle=y circle=b cross=a square=x "
                  "l1=leftshoulder l2=lefttrigger r1=rightshoulder r2=righttrigger l3=leftstick r3=rightstick "
                  "start=start select=back ls_up=lefty- ls_down=lefty+ ls_left=leftx- ls_right=leftx+ "
                  "rs_up=righty- rs_down=righty+ rs_left=rightx- rs_right=rightx+"), PSX_SEED, 9, 10),
    "snes": (pairs("up=dpup down=dpdown left=dpleft right=dpright select=back start=start a=b b=a x=y y=x "
                   "l=leftshoulder r=rightshoulder"), SNES_SEED, 11, 10),
    "n64": (pairs("a=a b=b z=lefttrigger+ start=start dpad_up=dpup dpad_down=dpdown dpad_left=dpleft "
                  "dpad_right=dpright l=leftshoulder r=rightshoulder c_up=righty- c_down=righty+ c_left=rightx- "
                  "c_right=rightx+ stick_up=lefty- stick_down=lefty+ stick_left=leftx- stick_right=leftx+"),
            N64_SEED, 11, 15),
}
_gba = pairs("up=dpup down=dpdown left=dpleft right=dpright a=a b=b l=leftshoulder r=rightshoulder start=start "
             "select=back")
PADS["gba"] = (_gba + [(k + "_alt", "none") for k, _ in _gba], "", 11, 20)


def section(keys, tokens, width):
    return "".join("%-*s = %s\n" % (width, k, t or "none") for k, t in zip(keys, tokens))


def pad_file(pad, foreign=None, devices=(), defaults=None):
    """The file the store writes: devices are (guid, name, custom, deadzone, tokens)."""
    table, seed, width, _ = PADS[pad]
    keys = [k for k, _ in table]
    out = seed if foreign is None else foreign
    named = [(g, n) for g, n, _, _, _ in devices if n]
    if named:
        out += "[gamepads]\n" + "".join("%s = %s\n" % gn for gn in named) + "\n"
    out += "[mapping]\n" + section(keys, defaults or [d for _, d in table], width) + "\n"
    for guid, _, custom, dz, tokens in devices:
        out += "[mapping.%s]\n%-*s = %d\n%-*s = %d\n" % (guid, width, "deadzone", dz, width, "name_custom", custom)
        out += section(keys, tokens, width) + "\n"
    return out.encode()


def carried(pad):
    """The seed as a later rewrite carries it over: foreign lines without the empty ones."""
    return "".join(line + "\n" for line in PADS[pad][1].split("\n") if line)


def pad_defaults(pad):
    return [d for _, d in PADS[pad][0]]


def pad_index(pad, key):
    return [k for k, _ in PADS[pad][0]].index(key)


class Files(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name="input.ini"):
        return os.path.join(self.dir, name)

    def put(self, text, name="input.ini"):
        with open(self.path(name), "wb") as f:
            f.write(text.encode() if isinstance(text, str) else text)
        return self.path(name)

    def get(self, name="input.ini"):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run_tool(self, group, *args, rc=0, limited=False):
        r = subprocess.run([LMTOOL, "binds", group, *map(str, args)], capture_output=True, text=True, timeout=30,
                           preexec_fn=limit_file_size if limited else None)
        self.assertEqual(r.returncode, rc, r.stdout + r.stderr)
        return json.loads(r.stdout.splitlines()[-1])

    def pads(self, pad, *steps, path=None, **kw):
        return self.run_tool("pads", pad, path or self.path(), *steps, **kw)

    def keys(self, *steps, path=None, **kw):
        return self.run_tool("psx-keys", path or self.path("keybinds.ini"), *steps, **kw)


class NewFiles(Files):
    def test_first_init_writes_each_pad_from_its_tables(self):
        for pad in PADS:
            with self.subTest(pad=pad):
                os.makedirs(os.path.join(self.dir, pad))
                path = os.path.join(self.dir, pad, "input.ini")
                self.assertEqual(self.pads(pad, "init", path=path)["results"], [1])
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), pad_file(pad))

    def test_gba_has_no_comment_and_ten_unbound_inputs(self):
        self.pads("gba", "init")
        lines = self.get().decode().splitlines()
        self.assertEqual(lines[0], "[mapping]")
        self.assertEqual(sum(line.endswith("= none") for line in lines), 10)
        self.assertEqual(len(lines), 22)


class Rewrite(Files):
    def test_foreign_lines_stay_in_order_and_owned_sections_are_rewritten(self):
        self.put("; mine\n\n[video]\nscale  =  2\n\n[mapping]\n; gone\nx = a\n[Gamepads]\nabc = Pad\n"
                 "[other]\n  # kept comment\nk=v\n[mapping.abc]\n; gone too\n")
        self.pads("snes", "rename", "abc", "Mine")
        tokens = pad_defaults("snes")
        tokens[pad_index("snes", "x")] = "a"
        want = pad_file("snes", foreign="; mine\n[video]\nscale  =  2\n[other]\n  # kept comment\nk=v\n",
                        devices=[("abc", "Mine", 1, 10, tokens)], defaults=tokens)
        self.assertEqual(self.get(), want)

    def test_headers_the_reader_sees_past_a_nul_or_in_a_long_line_are_owned(self):
        # "[gamepads\0..." and a header in the second 255-byte piece of a line
        # start owned sections for the reader, so their lines are not kept.
        self.put("[video]\nk=v\n[gamepads\0junk\nghost = Pad\n[other]\nq=1\n"
                 + "#" * 255 + "[mapping.ghost2]\nx = a\n")
        got = self.pads("snes", "rename", "abc", "Mine")
        self.assertEqual([d[0] for d in got["known"]], ["ghost", "ghost2", "abc"])
        text = self.get()
        self.assertTrue(text.startswith(b"[video]\nk=v\n[other]\nq=1\n"), text[:80])
        self.assertNotIn(b"\0", text)
        self.assertNotIn(b"#" * 255, text)

    def test_a_file_of_owned_sections_only_starts_with_the_seed_again(self):
        self.put("[mapping]\na = x\n\n[gamepads]\nabc = Pad\n")
        self.pads("snes", "remember", "abc", "Pad", 5)
        tokens = pad_defaults("snes")
        tokens[pad_index("snes", "a")] = "x"
        self.assertEqual(self.get(), pad_file("snes", devices=[("abc", "Pad", 0, 5, tokens)], defaults=tokens))

    def test_a_freed_slot_takes_the_next_device(self):
        got = self.pads("n64", "remember", "aaaa", "", -1, "remember", "bbbb", "", -1, "delete", "aaaa",
                        "remember", "cccc", "", 30)
        self.assertEqual([k[0] for k in got["known"]], ["cccc", "bbbb"])
        d = pad_defaults("n64")
        self.assertEqual(self.get(), pad_file("n64", foreign=carried("n64"),
                                              devices=[("cccc", "", 0, 30, d), ("bbbb", "", 0, 15, d)]))
        self.assertEqual(self.pads("n64", "delete", "none-such", rc=1)["results"], [0])


class Reader(Files):
    def read(self, pad, text, *steps):
        self.put(text)
        return self.pads(pad, *steps)

    def test_values_and_sections(self):
        x = pad_index("snes", "x")
        cases = [
            ("[mapping]\nx = a, b\n", "", "a"),
            ("[MAPPING]\n  X   =   LeftX+  \r\n", "", "leftx+"),
            ("[mapping]\nx = NONE\n", "", "(unbound)"),
            ("[mapping]\nx = Disabled\n", "", "(unbound)"),
            ("[mapping]\nx a\n", "", "y"),
            ("[mapping]\n; x = a\n# x = a\n", "", "y"),
            ("[mapping.]\nx = a\n", "", "y"),
            ("[MAPPING.ABCD]\nx = b\n", "abcd", "b"),
            ("[mapping.abcd]\nx = b\n", "ABCD", "y"),  # GUIDs compare exactly
            # a 300-byte line is read as a 255-byte piece and the rest as a line of its own
            (";" + "-" * 254 + "x = rightstick\n", "", "y"),
            ("[mapping]\n;" + "-" * 254 + "x = rightstick\n", "", "rightstick"),
            ("[mapping]\n" + "x" * 40 + " = a\n", "", "y"),
            ("[mapping]\nx = " + "q" * 60 + "\n", "", "q" * 47),
            # a cut that ends in a carriage return loses it, as the line's end would
            ("[mapping]\nx = q" + "\t" * 45 + "\r" + "\t" * 9 + "\n", "", "q"),
        ]
        for text, guid, want in cases:
            with self.subTest(text=text[:60]):
                got = self.read("snes", text, "label", guid, x)
                self.assertEqual(got["results"], [want])

    def test_none_and_disabled_are_written_none(self):
        self.put("[mapping]\nx = NONE\ny = Disabled\n")
        self.pads("snes", "remember", "abc", "", -1)
        text = self.get().decode()
        self.assertIn("[mapping]\n", text)
        self.assertIn("\nx           = none\ny           = none\n", text)
        self.assertIn("[mapping.abc]\n", text)

    def test_devices_and_names(self):
        cases = [
            ("[gamepads]\nabc =\n", [["abc", "Controller", 0, 10]]),
            ("[gamepads]\nABC = Pad\n[mapping.abc]\nname = Other\nname_custom = 7\ndeadzone = 400\n",
             [["abc", "Pad", 1, 100]]),
            ("[mapping.abc]\nname = First\nname = Second\ndeadzone = -3\n", [["abc", "First", 0, 0]]),
            ("[gamepads]\n" + "g" * 40 + " = Long\n", [["g" * 39, "Long", 0, 10]]),
            ("[gamepads]\n = Nobody\n[mapping.x]\n", [["x", "Controller", 0, 10]]),
            # A NUL ends the line: the blank before it goes, as it does when written back.
            ("[gamepads]\nabc = Pad\t\0junk\n[mapping.abc]\nname = N \0x\n", [["abc", "Pad", 0, 10]]),
            # A name cut to 63 bytes loses the blanks the cut left at its end.
            ("[gamepads]\nabc = " + "n" * 62 + "   tail\n", [["abc", "n" * 62, 0, 10]]),
            # A GUID cut to 39 bytes loses the blanks the cut left at its end, in a key and in a header.
            ("[gamepads]\n" + "g" * 37 + "  h = Pad\n[mapping." + "g" * 37 + "  h]\ndeadzone = 5\n",
             [["g" * 37, "Pad", 0, 5]]),
            # GUIDs the file could not hold again (a "]", a comment or header start) are no devices.
            ("[gamepads\n]=\n#a] = B\n[mapping.;x]\nname = C\n[mapping.a=b]\n[mapping.ok]\n",
             [["ok", "Controller", 0, 10]]),
        ]
        for text, known in cases:
            with self.subTest(text=text[:60]):
                self.assertEqual(self.read("snes", text)["known"], known)

    def test_a_seventeenth_device_gets_no_slot(self):
        self.put("".join("[mapping.d%02d]\nx = a\n" % i for i in range(17)))
        got = self.pads("snes", "label", "d16", pad_index("snes", "x"))
        self.assertEqual(len(got["known"]), 16)
        self.assertEqual(got["results"], ["y"])
        steps = [s for i in range(17) for s in ("remember", "e%02d" % i, "", -1)]
        got = self.pads("snes", *steps, path=self.path("fresh.ini"), rc=1)
        self.assertEqual(got["results"], [1] * 16 + [0])
        self.assertNotIn(b"e16", self.get("fresh.ini"))


class Healing(Files):
    def test_a_direction_set_to_a_neighbours_default_gets_its_own(self):
        left = pad_index("snes", "left")
        self.put("[mapping.abc]\nleft = dpup\nup = dpup\n")
        got = self.pads("snes", "label", "abc", left)
        self.assertEqual(got["results"], ["dpleft"])
        self.assertEqual(self.get(), pad_file("snes", devices=[("abc", "", 0, 10, pad_defaults("snes"))]))

    def test_a_heal_that_makes_an_earlier_direction_healable_heals_it_too(self):
        # down takes its own default back from left, and then up, which held
        # down's default, gets its own: one load gives the settled map.
        up, down = pad_index("snes", "up"), pad_index("snes", "down")
        self.put("[mapping.abc]\nup = dpdown\ndown = dpleft\n")
        got = self.pads("snes", "label", "abc", up, "label", "abc", down)
        self.assertEqual(got["results"], ["dpup", "dpdown"])

    def test_no_healing_when_the_neighbour_changed_too(self):
        text = "[mapping.abc]\nleft = dpup\nup = dpleft\n"
        self.put(text)
        got = self.pads("snes", "init", "label", "abc", pad_index("snes", "left"))
        self.assertEqual(got["results"], [1, "dpup"])
        self.assertEqual(self.get(), text.encode())

    def test_n64_heals_its_own_range(self):
        # the N64 D-pad starts at input 4; "a" and "b" are outside it
        self.put("[mapping]\ndpad_down = dpup\na = b\n")
        got = self.pads("n64", "label", "", pad_index("n64", "dpad_down"), "label", "", 0)
        self.assertEqual(got["results"], ["dpdown", "b"])

    def test_playstation_probe(self):
        self.put("; old\n[mapping]\nup = dpup\ncross = b\n")
        self.pads("psx", "init")
        tokens = pad_defaults("psx")
        tokens[pad_index("psx", "cross")] = "b"
        self.assertEqual(self.get(), pad_file("psx", foreign="; old\n", defaults=tokens))
        current = "[mapping]\n  ls_up = lefty-\n\n"
        self.put(current)
        self.pads("psx", "init")
        self.assertEqual(self.get(), current.encode())


class Operations(Files):
    def test_names(self):
        guid = "03000000de280000ff11000001000000"
        got = self.pads("snes", "remember", guid, "Gamepad", 150)
        self.assertEqual(got["known"], [[guid, "Controller \u2026" + guid[-8:], 0, 100]])
        self.assertNotIn(b"\n[gamepads]\n", self.get())
        got = self.pads("snes", "rename", guid, "Mine", "remember", guid, "Other", 20)
        self.assertEqual(got["known"], [[guid, "Mine", 1, 20]])
        got = self.pads("snes", "profile", guid, "", 0, -1, "remember", guid, "Other", -1)
        self.assertEqual(got["known"], [[guid, "Other", 0, 10]])
        got = self.pads("snes", "profile", guid, "P" * 80, 1, 300, "rename", "", "x", "rename", guid, "", rc=1)
        self.assertEqual(got["results"], [1, 0, 0])
        self.assertEqual(got["known"], [[guid, "P" * 63, 1, 100]])
        # a GUID past 39 bytes addresses the device its first 39 bytes name
        got = self.pads("snes", "delete", guid, "remember", "h" * 45, "One", 1, "remember", "h" * 50, "Two", 2)
        self.assertEqual(got["known"], [["h" * 39, "Two", 0, 2]])

    def test_labels_and_sets(self):
        cross = pad_index("psx", "cross")
        got = self.pads("psx", "label", "unknown", cross, "label", "", 24, "label", "", -1,
                        "set", "g", cross, 2, 5, -1, "label", "g", cross,
                        "set", "g", 0, 1, 99, 0, "label", "g", 0,
                        "set", "g", 1, 1, 11, 0, "set", "g", 2, 2, 77, 1, "set", "g", 3, 9, 0, 0,
                        "set", "g", 24, 1, 0, 0, "set", "", 0, 1, 0, 0, rc=1)
        self.assertEqual(got["results"], ["a", "(unbound)", "(unbound)", 1, sdl_axis(5) + "-", 1, "(unbound)",
                                          1, 1, 1, 0, 0])
        tokens = pad_defaults("psx")
        tokens[:4] = ["", sdl_button(11), sdl_axis(77) + "+", ""]
        tokens[cross] = "righttrigger-"
        self.assertEqual(self.get(), pad_file("psx", foreign=carried("psx"), devices=[("g", "", 0, 10, tokens)]))
        got = self.pads("psx", "reset", "g", "label", "g", 0)
        self.assertEqual(got["results"], [1, "dpup"])

    def test_no_path_means_input_ini_in_the_working_folder(self):
        r = subprocess.run([LMTOOL, "binds", "pads", "gba", "", "remember", "abc", "Pad", "5"], cwd=self.dir,
                           capture_output=True, text=True, timeout=30)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(b"[mapping.abc]\n", self.get())


# --- the PlayStation key file ---------------------------------------------------

PSX_KEYS = ["up", "down", "left", "right", "triangle", "circle", "cross", "square", "l1", "l2", "r1", "r2", "l3",
            "r3", "start", "select", "ls_up", "ls_down", "ls_left", "ls_right", "rs_up", "rs_down", "rs_left",
            "rs_right"]
PSX_DEFAULTS = [82, 81, 80, 79, 4, 22, 27, 29, 20, 8, 26, 21, 23, 28, 40, 229, 82, 81, 80, 79, 0, 0, 0, 0]
PSX_HEADER = ("# Kestrune Keyboard Keybinds (keyboard -> DualShock).\n"
              "# Written by ruveva-ze's launcher (dar_urudovuz-compatible format);\n"
              "# also read/regenerated by the game's own runtime. Edit values and\n"
              "# restart, or rebind live in the launcher's Controls page.\n"
              "# Use SDL key names, or \"None\" to leave an input unbound.\n\n")


def key_name(code):
    return "Mouse%d" % (code - 512) if 513 <= code <= 517 else sdl_key(code)


def key_lines(primary, alt=None):
    alt = alt or [0] * 24
    return "".join(("%-9s = %s\n" % (k, key_name(p))) if not a else ("%-9s = %s, %s\n" % (k, key_name(p), key_name(a)))
                   for k, p, a in zip(PSX_KEYS, primary, alt))


def key_file(rows=None, alts=None):
    rows = rows or [PSX_DEFAULTS] * 5
    alts = alts or [None] * 5
    return (PSX_HEADER + "".join("[player%d]\n" % (n + 1) + key_lines(rows[n], alts[n]) + "\n"
                                 for n in range(5))).encode()


class PsxKeys(Files):
    def test_no_file_gives_the_defaults(self):
        got = self.keys()
        self.assertEqual(got["primary"], [PSX_DEFAULTS] * 5)
        text = self.get("keybinds.ini")
        self.assertEqual(text, key_file())
        for line in (b"ls_up     = Up\n", b"start     = Return\n", b"rs_up     = None\n"):
            self.assertIn(line, text)

    def test_a_generic_file_is_replaced_by_the_defaults(self):
        self.put("[player1]\nup = W\nstart = Space\nl2 = Q\n", "keybinds.ini")
        self.assertEqual(self.keys()["primary"][0], PSX_DEFAULTS)
        self.assertEqual(self.get("keybinds.ini"), key_file())

    def test_reading(self):
        cross = PSX_KEYS.index("cross")
        cases = [
            ("[player1]\ncross = X, Space\n", (27, 44)),
            ("[player1]\ncross = X, Space\nCROSS = Z\n", (29, 0)),
            ("[player1]\ncross = LMB\n", (513, 0)),
            ("[player1]\ncross = mouse6, rmb\n", (0, 515)),
            ("[player1]\ncross = Bogus, Esc\n", (0, 41)),
            ("[player1]\n  cross  =  Left Shift ,  Keypad 1  \n", (225, 89)),
            ("[player1]\ncross = ,\n", (0, 0)),
            ("[Player1]\ncross = Space\n[player2]\ntriangle = A\n", (27, 0)),
            ("[player7]\ncross = Space\n[player2]\ntriangle = A\n", (27, 0)),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.put(text, "keybinds.ini")
                got = self.keys()
                self.assertEqual((got["primary"][0][cross], got["alternate"][0][cross]), want)

    def test_an_empty_player_gets_the_defaults_while_a_format_key_exists(self):
        empty = "[player1]\n" + "".join("%s = None\n" % k for k in PSX_KEYS)
        self.put(empty + "[player2]\ncross = Space\n", "keybinds.ini")
        got = self.keys()
        self.assertEqual(got["primary"][0], PSX_DEFAULTS)
        self.assertEqual(got["primary"][1][6], 44)

    def test_slots(self):
        got = self.keys("set", 0, 6, 1, 27, "set", 1, 6, 1, 44, "set", 1, 6, 0, 44, "set", 5, 0, 0, 4,
                        "set", 0, 24, 0, 4, "reset", 5, "check", rc=1)
        self.assertEqual(got["results"], [1, 1, 1, 0, 0, 0, 1])
        self.assertEqual([got["primary"][0][6], got["alternate"][0][6]], [0, 27])
        self.assertEqual([got["primary"][1][6], got["alternate"][1][6]], [44, 0])
        rows = [list(PSX_DEFAULTS) for _ in range(5)]
        alts = [[0] * 24 for _ in range(5)]
        rows[0][6], alts[0][6], rows[1][6] = 0, 27, 44
        self.assertEqual(self.get("keybinds.ini"), key_file(rows, alts))
        self.assertEqual(self.keys("reset", 0, "check")["primary"][0], PSX_DEFAULTS)

    def test_a_code_without_a_name_is_kept_as_the_file_holds_it(self):
        # SDL names neither 100 nor 248: the file says "None" and memory agrees.
        got = self.keys("set", 0, 0, 0, 248, "set", 1, 2, 1, 100)
        self.assertEqual(got["results"], [1, 1])
        self.assertEqual([got["primary"][0][0], got["alternate"][1][2]], [0, 0])
        again = self.keys()
        self.assertEqual([again["primary"], again["alternate"]], [got["primary"], got["alternate"]])

    def test_the_comma_key_reads_back_unbound(self):
        self.keys("set", 0, 6, 0, 54)
        self.assertIn(b"\ncross     = ,\n", self.get("keybinds.ini"))
        got = self.keys()
        self.assertEqual([got["primary"][0][6], got["alternate"][0][6]], [0, 0])

    def test_a_one_player_profile_loads_into_player_3(self):
        prof = self.path("mine.ini")
        self.keys("set", 0, 6, 0, 44, "set", 0, 6, 1, 513, "save-profile", 0, prof, "reset", 0)
        with open(prof, "rb") as f:
            text = f.read().decode()
        self.assertTrue(text.startswith("# kestrune keyboard profile: one player's keys (keyboard -> DualShock).\n"))
        self.assertTrue(text.endswith("\n\n[player1]\n" + key_lines(
            PSX_DEFAULTS[:6] + [44] + PSX_DEFAULTS[7:], [0] * 6 + [513] + [0] * 17)))
        got = self.keys("load-profile", 2, prof, "load-profile", 1, self.path("missing.ini"), rc=1)
        self.assertEqual(got["results"], [1, 0])
        self.assertEqual([got["primary"][2][6], got["alternate"][2][6]], [44, 513])
        self.assertIn("[player3]\n" + key_lines(got["primary"][2], got["alternate"][2]),
                      self.get("keybinds.ini").decode())
        # a profile without any format key is no profile
        self.put("[player1]\nup = W\n", "generic.ini")
        self.assertEqual(self.keys("load-profile", 0, self.path("generic.ini"), rc=1)["results"], [0])

    def test_host_rows_are_written_key_by_key(self):
        got = self.keys("--host-defaults", 1)
        self.assertEqual(got["primary"][0], [4] + PSX_DEFAULTS[1:])
        before = self.get("keybinds.ini").decode().splitlines()
        self.assertEqual(before[0], "[player1]")
        self.assertEqual(before[1:], ["%s = %s" % (k, key_name(c)) for k, c in zip(PSX_KEYS, [4] + PSX_DEFAULTS[1:])])
        self.put("; theirs\n" + "\n".join(before) + "\n[player2]\ncross = Q\n", "keybinds.ini")
        before = self.get("keybinds.ini").decode().splitlines()
        self.keys("--host-defaults", 1, "set", 0, 6, 0, 44, "set", 1, 6, 0, 45)
        after = self.get("keybinds.ini").decode().splitlines()
        self.assertEqual(len(after), len(before))
        self.assertEqual([(b, a) for b, a in zip(before, after) if a != b], [("cross = X", "cross = Space")])
        got = self.keys("--host-defaults", 1)
        self.assertEqual([got["primary"][0][6], got["primary"][1][6]], [44, 20])


# --- failed writes ------------------------------------------------------------


class FailedWrites(Files):
    def assert_kept(self, name, old):
        self.assertEqual(self.get(name), old)
        self.assertEqual(sorted(os.listdir(self.dir)), [name])

    def test_store_rewrite_under_a_size_limit(self):
        self.put("; " + "x" * 1200 + "\n[mapping]\nx = a\n")
        old = self.get()
        got = self.pads("snes", "remember", "abc", "Pad", 5, "label", "", pad_index("snes", "x"), limited=True, rc=1)
        self.assertEqual(got["results"], [0, "a"])
        self.assertEqual(got["known"], [])
        self.assert_kept("input.ini", old)

    def test_whole_key_file_under_a_size_limit(self):
        self.keys()
        old = self.get("keybinds.ini")
        got = self.keys("set", 0, 6, 0, 44, "reset", 1, "save", limited=True, rc=1)
        self.assertEqual(got["results"], [0, 0, 0])
        self.assertEqual(got["primary"][0][6], 27)
        self.assert_kept("keybinds.ini", old)
        # a new file that cannot be written leaves nothing behind
        os.unlink(self.path("keybinds.ini"))
        self.assertEqual(self.keys(limited=True)["init"], 0)
        self.assertEqual(os.listdir(self.dir), [])

    def test_host_upsert_under_a_size_limit(self):
        self.keys("--host-defaults", 1)
        with open(self.path("keybinds.ini"), "ab") as f:
            f.write(b"; " + b"x" * 1200 + b"\n")
        old = self.get("keybinds.ini")
        got = self.keys("--host-defaults", 1, "set", 0, 6, 0, 44, limited=True, rc=1)
        self.assertEqual(got["results"], [0])
        self.assertEqual(got["primary"][0][6], 27)
        self.assert_kept("keybinds.ini", old)

    def test_a_fifo_is_never_waited_on_or_replaced(self):
        for name, run in (("input.ini", lambda p: self.pads("snes", "init", "remember", "abc", "Pad", 5, path=p,
                                                            rc=1)),
                          ("input.ini", lambda p: self.pads("psx", "init", path=p, rc=1)),
                          ("keybinds.ini", lambda p: self.keys("set", 0, 6, 0, 44, path=p, rc=1))):
            with self.subTest(name=name):
                path = self.path(name)
                os.mkfifo(path)
                got = run(path)
                self.assertTrue(stat.S_ISFIFO(os.stat(path).st_mode))
                self.assertEqual(os.listdir(self.dir), [name])
                self.assertIn(0, got.get("results", []) + [got.get("init", 1)])
                os.unlink(path)


if __name__ == "__main__":
    unittest.main()
