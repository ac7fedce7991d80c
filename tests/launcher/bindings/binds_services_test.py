#!/usr/bin/env python3
"""`lmtool binds load` with the binding services' steps, a fresh model per
run in a temporary working folder. The key stamps are computed here over the
codes read from the key file; config.ini and input.ini are read raw. The
pads are SDL virtual pads made by lmtool --pad."""
import ctypes
import hashlib
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)

_sdl = ctypes.CDLL("libSDL2-2.0.so.0")
_sdl.SDL_GetScancodeFromName.restype = ctypes.c_int
_sdl.SDL_GetScancodeFromName.argtypes = [ctypes.c_char_p]

GUID = "03000000aaaaaaaa0000000011111111"
SNES = ["--system", "SUPER NINTENDO", "--arrays", 0]
PSX = ["--arrays", 0]


def code_of(name):
    name = name.strip()
    if name in ("", "None"):
        return 0
    if name.startswith("Mouse"):
        return 512 + int(name[5:])
    return _sdl.SDL_GetScancodeFromName(name.encode())


def fnv1a(values):
    h = 2166136261
    for v in values:
        for b in (v & 0xFFFFFFFF).to_bytes(4, "little"):
            h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def ini_sections(text):
    """{section: [(key, value), ...]} of a file read raw."""
    out, cur = {}, None
    for line in text.splitlines():
        s = line.strip()
        if not s or s[0] in "#;":
            continue
        if s.startswith("["):
            cur = out.setdefault(s[1:s.index("]")], [])
        elif "=" in s and cur is not None:
            k, v = s.split("=", 1)
            cur.append((k.strip(), v.strip()))
    return out


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


class Services(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.env = dict(os.environ, HOME=self.dir, RUVEVA_ZE_KEYBOARD_PROFILES_DIR=os.path.join(self.dir, "kbp"))
        self.env.pop("XDG_CONFIG_HOME", None)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def put(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)

    def get(self, name):
        with open(self.path(name), "rb") as f:
            return f.read().decode()

    def sha(self, name):
        with open(self.path(name), "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def load(self, host, *args, limited=False):
        r = subprocess.run([LMTOOL, "binds", "load", host, *map(str, args)], capture_output=True, text=True,
                           cwd=self.dir, env=self.env, timeout=60,
                           preexec_fn=limit_file_size if limited else None)
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout.rstrip("\n").split("\n")[-1])

    def gamepad_map(self, key="Controls"):
        return dict(ini_sections(self.get("config.ini"))["GamepadMap"])[key].split(", ")


class Cdi(Services):
    def test_nothing_is_offered(self):
        out = self.load("cdi", "kb-supported", 1, "kb-dir", "kb-list", "kb-in-use", 1, "kb-stamp", 1,
                        "kb-save", 1, "A", 0, "kb-load", 1, "A", "kb-rename", "A", "B", "kb-delete", "A",
                        "kb-file", 1, self.path("none.ini"), "hydrate", "sync", "prepare")
        self.assertEqual(out["results"], [0, "", [], "", 0, 6, 6, 6, 6, 0, 0, 0, 0])
        self.assertFalse(os.path.exists(self.path("kbp")))


class Stamp(Services):
    def generic_codes(self, player):
        rows = dict(ini_sections(self.get("keybinds.ini"))["player%d" % player])
        order = ["up", "down", "left", "right", "a", "b", "x", "y", "l", "r", "start", "select"]
        return [code_of(rows[k]) for k in order]

    def psx_codes(self, player):
        codes = []
        for _, value in ini_sections(self.get("keybinds.ini"))["player%d" % player]:
            first, _, alt = value.partition(",")
            codes += [code_of(first), code_of(alt)]
        return codes

    def test_stamps_follow_the_key_file(self):
        for host, args, codes in (("snes", SNES, self.generic_codes), ("psx", PSX, self.psx_codes)):
            with self.subTest(host=host):
                for name in ("keybinds.ini", "input.ini"):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                first = self.load(host, *args, "kb-stamp", 2)["results"][0]
                self.assertEqual(first, fnv1a(codes(2)))
                # An edit made by hand: player 2's "up" becomes Keypad 7.
                text = self.get("keybinds.ini")
                at = text.index("[player2]")
                up = text.index("up", at)
                end = text.index("\n", up)
                self.put("keybinds.ini", text[:up] + "up = Keypad 7" + text[end:])
                again = self.load(host, *args, "kb-stamp", 2)["results"][0]
                self.assertNotEqual(again, first)
                self.assertEqual(again, fnv1a(codes(2)))


class Snes(Services):
    def test_five_names_keep_the_rest(self):
        self.put("config.ini", "[GamepadMap]\nControlsP2 = A, B, X, Y, Lb # five\n")
        labels = self.load("snes", *SNES)["pad_bind_label"][1][:12]
        # Positions up, down, left, right, a, b, x, y, l, r, start, select.
        self.assertEqual(labels, ["A", "B", "X", "Y", "B", "A", "Y", "X", "L1", "R1", "Start", "L1"])

    def test_set_button_writes_the_control(self):
        out = self.load("snes", *SNES, "pad", 1, 4, 1, 0, 0)
        self.assertEqual(self.gamepad_map()[6], "A")
        self.assertEqual(out["pad_bind_label"][0][4], "A")
        out = self.load("snes", *SNES, "pad", 1, 4, 1, 1, 0)
        self.assertEqual(self.gamepad_map()[6], "B")
        self.assertEqual(out["pad_bind_label"][0][4], "B")
        out = self.load("snes", *SNES, "pad", 1, 4, 2, 5, 1, "pad", 1, 5, 0, 0, 0)
        self.assertEqual(self.gamepad_map()[6:8], ["R2", ""])
        self.assertEqual(out["pad_bind_label"][0][4:6], ["R2", "(unbound)"])
        before = self.sha("config.ini")
        # Out of range: button 15, axis 3, a negative trigger, position 12, player 9.
        self.load("snes", *SNES, "pad", 1, 4, 1, 15, 0, "pad", 1, 4, 2, 3, 1, "pad", 1, 4, 2, 5, -1,
                  "pad", 1, 12, 1, 0, 0, "pad", 9, 0, 1, 0, 0)
        self.assertEqual(self.sha("config.ini"), before)
        out = self.load("snes", *SNES, "reset", 1)
        self.assertEqual(self.gamepad_map(), ["DpadUp", "DpadDown", "DpadLeft", "DpadRight", "Back", "Start", "B",
                                              "A", "Y", "X", "Lb", "Rb"])

    def test_labels_ignore_case(self):
        self.put("config.ini", "[gamepadmap]\nControls = dpadleft, lb, r2, guide, , Fancy\n")
        labels = self.load("snes", *SNES)["pad_bind_label"][0]
        self.assertEqual(labels[:3], ["D-Pad Left", "L1", "R2"])
        self.assertEqual(labels[3], "Guide")
        self.assertEqual(labels[11], "(unbound)")
        self.assertEqual(labels[10], "Fancy")

    def test_device_profiles(self):
        section = "Controller." + GUID
        self.put("config.ini", "[%s]\nControls = A, B\nName = Stored\n" % section)
        seat = ["source", 1, 2, GUID, "Pad"]
        out = self.load("snes", *SNES, *seat, "snes-exists", 1, "snes-apply", 1)
        self.assertEqual(out["results"][1:], [1, 1])
        self.assertEqual(out["seats"][0]["DeadzoneP"], 10)
        self.assertEqual(out["seats"][0]["pad_display_name"], "Stored")
        # The device's text is copied; the missing entries read as defaults.
        self.assertEqual(self.gamepad_map(), ["A", "B"])
        self.assertEqual(out["pad_bind_label"][0][:3], ["A", "B", "D-Pad Left"])
        for text, want in (("abc", 10), ("150", 100), ("-3", 0), ("42", 42)):
            self.put("config.ini", "[%s]\nDeadzone = %s\n" % (section, text))
            out = self.load("snes", *SNES, *seat, "snes-apply", 1)
            self.assertEqual(out["seats"][0]["DeadzoneP"], want, text)
        out = self.load("snes", *SNES, *seat, "snes-apply", 1, "snes-save", 1, "snes-rename", 1, "Mine")
        keys = dict(ini_sections(self.get("config.ini"))[section])
        self.assertEqual((keys["Name"], keys["NameCustom"], keys["Deadzone"]), ("Mine", "1", "42"))
        self.assertEqual(out["seats"][0]["pad_display_name"], "Mine")
        out = self.load("snes", *SNES, *seat, "snes-delete", 1, "snes-exists", 1)
        self.assertEqual(out["results"][1:], [1, 0])
        keys = dict(ini_sections(self.get("config.ini"))[section])
        self.assertEqual([keys[k] for k in ("Controls", "Name", "NameCustom", "Deadzone")], ["", "", "0", ""])
        # Without a GUID nothing is written.
        before = self.sha("config.ini")
        out = self.load("snes", *SNES, "snes-save", 1, "snes-rename", 1, "X", "snes-delete", 1)
        self.assertEqual(out["results"], [0, 0, 0])
        self.assertEqual(self.sha("config.ini"), before)


class EndToEnd(Services):
    def test_two_virtual_pads(self):
        out = self.load("psx", *PSX, "--pad", "Pad A", "--pad", "Pad B", "source", 1, 2, "", "Gamepad",
                        "source", 2, 2, "", "Gamepad", "sync", "prepare")
        guids = [p["guid"] for p in out["pads"]]
        self.assertEqual(len(set(guids)), 2)
        self.assertEqual([s["GuidP"] for s in out["seats"][:2]], guids)
        self.assertEqual([s["pad_display_name"] for s in out["seats"][:2]], ["Pad A", "Pad B"])
        sections = ini_sections(self.get("input.ini"))
        self.assertEqual(dict(sections["gamepads"]), {guids[0]: "Pad A", guids[1]: "Pad B"})
        for g in guids:
            self.assertIn("mapping." + g, sections)

    def test_one_name_twice_shares_a_guid(self):
        # Two seats, one GUID, two pads of one name: each seat finds a pad.
        out = self.load("snes", *SNES, "--pad", "Twin", "--pad", "Twin", "source", 1, 2, "", "Gamepad",
                        "source", 2, 2, "", "Gamepad", "hydrate")
        self.assertEqual(out["pads"][0]["guid"], out["pads"][1]["guid"])
        self.assertEqual([s["pad_slot"] for s in out["seats"][:2]], [1, 2])
        self.assertEqual([s["pad_display_name"] for s in out["seats"][:2]], ["Twin", "Twin"])


class Failures(Services):
    PAD = "# " + "x" * 1100 + "\n"

    def test_snes_writes_that_fail_change_nothing(self):
        section = "Controller." + GUID
        self.put("config.ini", self.PAD + "[%s]\nName = Old\n" % section)
        before = self.sha("config.ini")
        seat = ["source", 1, 2, GUID, "Pad"]
        out = self.load("snes", *SNES, *seat, "snes-save", 1, "snes-rename", 1, "New", "pad", 1, 4, 1, 0, 0,
                        limited=True)
        self.assertEqual(out["results"][1:3], [0, 0])
        self.assertEqual(self.sha("config.ini"), before)
        self.assertEqual(out["pad_bind_label"][0][4], "B")
        self.assertEqual(out["seats"][0]["pad_display_name"], "Pad")

    def test_profile_load_that_cannot_be_written_fails(self):
        self.load("snes", *SNES, "button", 1, 0, 89, "kb-save", 1, "P", 0)
        self.load("snes", *SNES, "button", 1, 0, 90)
        before = self.sha("keybinds.ini")
        self.assertGreater(os.path.getsize(self.path("keybinds.ini")), 1024)
        out = self.load("snes", *SNES, "kb-load", 1, "P", "kb-in-use", 1, limited=True)
        self.assertEqual(out["results"], [6, ""])
        self.assertEqual(self.sha("keybinds.ini"), before)
        self.assertEqual(out["bind_label"][0][0], "Keypad 2")

    def test_psx_profile_save_that_fails_changes_nothing(self):
        self.load("psx", *PSX)
        self.put("input.ini", self.PAD + self.get("input.ini"))
        before = self.sha("input.ini")
        out = self.load("psx", *PSX, "source", 1, 2, GUID, "Gamepad", "psx-save", 1, "psx-rename", 1, "New",
                        limited=True)
        self.assertEqual(out["results"][1:], [0, 0])
        self.assertEqual(self.sha("input.ini"), before)
        self.assertEqual(out["seats"][0]["pad_display_name"], "Gamepad")


if __name__ == "__main__":
    unittest.main(verbosity=2)
