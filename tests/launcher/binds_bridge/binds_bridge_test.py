#!/usr/bin/env python3
"""`lmtool binds load`: the binding bridge on a fresh model per case, in a
temporary working folder. Files are read raw and compared by SHA-256 around
each step; expected names come from SDL itself (ctypes)."""
import ctypes
import hashlib
import importlib.util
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
for fn in ("SDL_GetScancodeName", "SDL_GetKeyName", "SDL_GameControllerGetStringForButton"):
    getattr(_sdl, fn).restype = ctypes.c_char_p
    getattr(_sdl, fn).argtypes = [ctypes.c_int]


def scancode_name(code):
    return _sdl.SDL_GetScancodeName(code).decode()


def key_name(keycode):
    return _sdl.SDL_GetKeyName(keycode).decode()


def pad_button_name(code):
    return _sdl.SDL_GameControllerGetStringForButton(code).decode()


def key_file_golden():
    # The key-file tests' own golden of a first start.
    here = os.path.dirname(os.path.abspath(__file__))
    spec = importlib.util.spec_from_file_location(
        "binds_files_test", os.path.join(here, "..", "binds_files", "binds_files_test.py"))
    module = importlib.util.module_from_spec(spec)
    saved = sys.argv[:]
    sys.argv[:] = [saved[0], LMTOOL]
    try:
        spec.loader.exec_module(module)
    finally:
        sys.argv[:] = saved
    return module.golden_first_start()


HOTKEY_DEFAULTS = ["Alt+Return", "Ctrl+R", "Shift+P", "P", "Tab", "", "", "Keypad +", "Keypad -", "F", "R", "", "",
                   "", "F8", "F7", "Ctrl+L", "F9", "F5", "Shift+F5", "PrintScreen"]
UNBOUND = "(unbound)"


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


class Bridge(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def put(self, name, text):
        with open(self.path(name), "wb") as f:
            f.write(text.encode())
        return self.path(name)

    def get(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def sums(self, folder=None):
        folder = folder or self.dir
        out = {}
        for root, _, files in os.walk(folder):
            for name in files:
                full = os.path.join(root, name)
                with open(full, "rb") as f:
                    out[os.path.relpath(full, folder)] = hashlib.sha256(f.read()).hexdigest()
        return out

    def load(self, host, *args, cwd=None, limited=False):
        r = subprocess.run([LMTOOL, "binds", "load", host, *map(str, args)], capture_output=True, text=True,
                           cwd=cwd or self.dir, timeout=60, preexec_fn=limit_file_size if limited else None)
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout.rstrip("\n").split("\n")[-1])
        out["stderr"] = r.stderr
        return out

    def system(self, name, *args, arrays=0):
        return self.load("snes", "--system", name, "--arrays", arrays, *args)

    def step_changes(self, run):
        """Runs `run` and gives (its output, the files it changed or created)."""
        before = self.sums()
        out = run()
        after = self.sums()
        return out, sorted(f for f in after if before.get(f) != after[f])


def text_counts(table):
    return [sum(1 for label in row if label) for row in table]


class Routing(Bridge):
    # console, options, files the load creates, files `button 1 0 4` changes,
    # non-empty labels per player of bind_label, bind_label_alt,
    # pad_bind_label and pad_label_alt (model creation seeds players 1 and 2),
    # non-empty camera and hotkey labels.
    EIGHT = [8] * 8
    CASES = [
        ("snes", ["--system", "SUPER NINTENDO", "--arrays", 0], ["keybinds.ini"], ["keybinds.ini"],
         [12] * 8, [0] * 8, [12] * 8, [0] * 8, 0, 16),
        ("3do", ["--system", "3DO", "--arrays", 0], ["keybinds.ini"], ["keybinds.ini"],
         [11] * 8, [0] * 8, [11, 11] + [0] * 6, [0] * 8, 0, 16),
        ("gba", ["--system", "GAME BOY ADVANCE", "--arrays", 0], ["input.ini", "keybinds.ini"], ["keybinds.ini"],
         [10] * 8, [0] * 8, [10, 10] + [0] * 6, [10] + [0] * 7, 0, 16),
        ("psx", ["--system", "PLAYSTATION", "--arrays", 0], ["input.ini", "keybinds.ini"], ["keybinds.ini"],
         [24] * 8, [24] * 8, [24] * 8, [0] * 8, 0, 16),
        ("ps2", ["--system", "PLAYSTATION 2", "--arrays", 0], ["input.ini", "keybinds.ini"], ["keybinds.ini"],
         [24] * 8, [24] * 8, [24] * 8, [0] * 8, 0, 16),
        ("n64", ["--system", "NINTENDO 64", "--arrays", 0], ["input.ini"], ["input.cfg"],
         [18] * 8, [0] * 8, [18] * 8, [0] * 8, 0, 16),
        ("nes", ["--system", "NINTENDO", "--arrays", 0], ["keybinds.ini"], ["keybinds.ini"],
         [8] * 8, [0] * 8, [8, 8] + [0] * 6, [0] * 8, 12, 16),
        ("genesis", ["--system", "GENESIS", "--arrays", 0], [], ["settings.ini"],
         [12] * 8, [0] * 8, [12] * 8, [0] * 8, 0, 16),
        ("gb", ["--system", "GAME BOY", "--arrays", 0], [], ["runtime_prefs.ini"],
         [8, 8] + [0] * 6, [8] + [0] * 7, [8, 8] + [0] * 6, [0] * 8, 0, 16),
        ("gbc", ["--system", "GAME BOY COLOR", "--arrays", 0], [], ["runtime_prefs.ini"],
         [8, 8] + [0] * 6, [8] + [0] * 7, [8, 8] + [0] * 6, [0] * 8, 0, 16),
        # the seeded texts of model creation only: the arrays hold the keys
        ("wii", ["--system", "NINTENDO WII", "--arrays", 1], [], [],
         [15, 15] + [0] * 6, [0] * 8, [15, 15] + [0] * 6, [0] * 8, 0, 16),
        # loading stops: no back end, no labels, no hotkeys
        ("saturn", ["--system", "SATURN", "--arrays", 0, "--fixed-controller"], [], [],
         [13, 13] + [0] * 6, [0] * 8, [13, 13] + [0] * 6, [0] * 8, 0, 0),
        (None, ["--no-profile", "--arrays", 0], ["keybinds.ini"], ["keybinds.ini"],
         [12] * 8, [0] * 8, [12, 12] + [0] * 6, [0] * 8, 0, 16),
    ]

    def test_one_route_per_console(self):
        for console, opts, created, changed, keys, alts, pads, pad_alts, cameras, hotkeys in self.CASES:
            with self.subTest(console=console):
                with tempfile.TemporaryDirectory() as d:
                    self.dir = d
                    out, made = self.step_changes(lambda: self.load("snes", *opts))
                    self.assertEqual(out["console"], console)
                    self.assertEqual(made, created)
                    self.assertEqual(text_counts(out["bind_label"]), keys)
                    self.assertEqual(text_counts(out["bind_label_alt"]), alts)
                    self.assertEqual(text_counts(out["pad_bind_label"]), pads)
                    self.assertEqual(text_counts(out["pad_label_alt"]), pad_alts)
                    self.assertEqual(sum(1 for t in out["camera_key_label"] if t), cameras)
                    self.assertEqual(sum(1 for t in out["hotkey_labels"] if t), hotkeys)
                    edit, touched = self.step_changes(lambda: self.load("snes", *opts, "button", 1, 0, 4))
                    self.assertEqual(touched, changed)
                    if console == "wii":
                        self.assertEqual(edit["key_binds"][0][0], 4)
                        self.assertEqual(edit["bind_label"][0][0], out["bind_label"][0][0])
                    elif console == "saturn":
                        self.assertEqual(edit["results"], [0])
                    else:
                        # the edited key is the first label of the console's order
                        self.assertEqual(edit["bind_label"][0][0], scancode_name(4), console)
                        self.assertEqual(edit["results"], [1])
                    self.assertEqual(edit["stderr"].count("[binds]"), 0)


class Cdi(Bridge):
    KEYS = ["Up", "Down", "Left", "Right", "X", "Z", "S", "A", "C", "V", "Return", "Right Shift"]

    def test_key_file_beside_the_preferences(self):
        os.makedirs(self.path("u"))
        os.makedirs(self.path("w"))
        out = self.load("cdi", "--config", self.path("u", "player.cfg"), cwd=self.path("w"))
        self.assertEqual(os.listdir(self.path("w")), [])
        self.assertEqual(self.get(os.path.join("u", "keybinds.ini")), key_file_golden())
        self.assertEqual(out["keybinds"], self.path("u", "keybinds.ini"))
        self.assertEqual(self.KEYS, [scancode_name(c) for c in (82, 81, 80, 79, 27, 29, 22, 4, 6, 25, 40, 229)])
        for player in range(8):
            want = self.KEYS if player < 2 else [UNBOUND] * 12
            self.assertEqual(out["bind_label"][player][:12], want, player)
        self.assertEqual(out["hotkey_labels"], HOTKEY_DEFAULTS)
        self.assertEqual(out["hotkey_labels"][5], "")

        # without a configuration path the file stays in the working folder
        out = self.load("cdi", cwd=self.path("w"))
        self.assertEqual(os.listdir(self.path("w")), ["keybinds.ini"])
        self.assertEqual(out["keybinds"], "keybinds.ini")

    def test_keymap_in_the_preferences(self):
        os.makedirs(self.path("u"))
        cfg = self.put(os.path.join("u", "player.cfg"),
                       "[assets]\nbios = x\n\n[KeyMap]\nPauseDimmed = None\nReset =\n")
        out = self.load("cdi", "--config", cfg)
        want = list(HOTKEY_DEFAULTS)
        want[1] = want[3] = UNBOUND
        self.assertEqual(out["hotkey_labels"], want)


class Arrays(Bridge):
    def wii(self, *steps):
        return self.load("wii", "--system", "NINTENDO WII", *steps)

    def test_key_and_pad_codes(self):
        base = self.wii()
        active = base["active_buttons"][0]
        self.assertGreater(active, 0)
        out, touched = self.step_changes(lambda: self.wii("button", 1, 0, 518, "button", 1, active, 4,
                                                          "button", 1, active - 1, 517))
        self.assertEqual(touched, [])
        self.assertEqual(out["results"], [0, 0, 1])
        self.assertEqual(out["key_binds"][0][active - 1], 517)
        self.assertEqual(out["bind_label"], base["bind_label"])
        cases = [  # kind, code, direction -> stored (None: nothing)
            (2, 5, 1, 111), (2, 0, -1, 100), (2, 5, 0, None), (2, 6, 1, None), (1, 31, 0, 32), (1, 32, 0, None),
            (1, -1, 0, None), (0, 9, 9, 0), (3, 1, 1, None)]
        for kind, code, direction, stored in cases:
            with self.subTest(kind=kind, code=code, direction=direction):
                out = self.wii("pad", 2, 0, 1, 7, 0, "pad", 2, 0, kind, code, direction)
                self.assertEqual(out["pad_binds"][1][0], 8 if stored is None else stored)
                self.assertEqual(out["results"][1], int(stored is not None and stored != 8))
        out = self.wii("pad", 2, active, 1, 3, 0, "pad", 9, 0, 1, 3, 0)
        self.assertEqual(out["results"], [0, 0])

    def test_reset_copies_the_host_defaults(self):
        out = self.wii("button", 2, 1, 30, "pad", 2, 1, 1, 9, 0, "reset", 2, "reset", 9)
        self.assertEqual(out["key_binds"][1], [4 + b for b in range(24)])
        self.assertEqual(out["pad_binds"][1], [b + 1 for b in range(24)])
        self.assertEqual(out["key_binds"][0], [0] * 24)
        self.assertEqual(out["results"], [1, 1, 1, 0])
        self.assertEqual(self.sums(), {})


class Edits(Bridge):
    def test_out_of_range_players_and_buttons(self):
        self.system("NINTENDO")
        self.system("GENESIS", "button", 1, 0, 4)
        for name, steps in [("NINTENDO", ["button", 9, 0, 4, "button", 1, 8, 4, "button", 5, 0, 4]),
                            ("GENESIS", ["button", 7, 0, 4, "button", 1, 12, 4, "pad", 7, 0, 1, 1, 0]),
                            ("GAME BOY", ["button", 2, 0, 4, "slot", 1, 8, 0, 4, "slot", 1, 0, 2, 4])]:
            with self.subTest(system=name):
                out, touched = self.step_changes(lambda: self.system(name, *steps))
                self.assertEqual(touched, [])
                self.assertEqual(out["results"], [0, 0, 0])
                self.assertEqual(out["stderr"], "")

    def test_n64_fields(self):
        self.system("NINTENDO 64", "button", 1, 0, 4)
        plain = self.get("input.cfg")
        out = self.system("NINTENDO 64", "field", 1, 0, 0, 1, 5)
        self.assertEqual(out["bind_label"][0][0], out["bind_label"][7][0])
        kb = self.get("input.cfg")
        self.assertEqual(kb.count(b"=key:5\n"), 1)
        self.assertEqual(len(kb), len(plain))
        # a gamepad seat sends pad kinds to the controller device
        out = self.system("NINTENDO 64", "source", 1, 2, "03000000aa", "Pad", "field", 1, 0, 0, 2, 3,
                          "field", 1, 1, 0, 1, 6)
        pad = self.get("input.cfg")
        changed = [(a, b) for a, b in zip(kb.decode().splitlines(), pad.decode().splitlines()) if a != b]
        self.assertEqual(len(changed), 2, changed)
        now = sorted(line for _, line in changed)
        self.assertTrue(now[0].startswith("kb.") and now[0].endswith(".0=key:6"), changed)
        self.assertTrue(now[1].startswith("pad.") and now[1].endswith(".0=button:3"), changed)
        # the controller device shows in no label: only the key changes the model
        self.assertEqual(out["results"][1:], [0, 1])

    def test_playstation_reset_with_a_guid(self):
        guid = "030000005e0400008e02000010010000"
        out = self.system("PLAYSTATION", "source", 1, 2, guid, "Pad", "button", 1, 0, 4, "pad", 1, 0, 1, 3, 0)
        self.assertEqual(out["pad_bind_label"][0][0], pad_button_name(3))
        keys = self.get("keybinds.ini")
        pads = self.get("input.ini")
        self.assertIn(guid.encode(), pads)
        out = self.system("PLAYSTATION", "source", 1, 2, guid, "Pad", "reset", 1)
        self.assertEqual(self.get("keybinds.ini"), keys)
        self.assertNotEqual(self.get("input.ini"), pads)
        self.assertEqual(out["bind_label"][0][0], scancode_name(4))
        self.assertNotEqual(out["pad_bind_label"][0][0], pad_button_name(3))
        # without a GUID the reset restores the keys
        out = self.system("PLAYSTATION", "reset", 1)
        self.assertNotEqual(self.get("keybinds.ini"), keys)
        self.assertNotEqual(out["bind_label"][0][0], scancode_name(4))

    def test_gba_second_pad_slot(self):
        guid = "03000000aabbccdd"
        base = self.system("GAME BOY ADVANCE", "source", 1, 2, guid, "Pad")
        out = self.system("GAME BOY ADVANCE", "source", 1, 2, guid, "Pad", "padslot", 1, 2, 1, 1, 3, 0,
                          "padslot", 1, 10, 1, 1, 3, 0, "padslot", 2, 2, 1, 1, 3, 0, "padslot", 1, 2, 2, 1, 3, 0)
        self.assertEqual(out["results"][1:], [1, 0, 0, 0])
        self.assertEqual(out["pad_label_alt"][0][2], pad_button_name(3))
        self.assertEqual(out["pad_bind_label"][0][2], base["pad_bind_label"][0][2])
        # input 12 is the second slot of button 2 (left)
        text = self.get("input.ini").decode()
        section = text[text.index("[mapping.%s]" % guid):]
        self.assertRegex(section, r"\nleft_alt *= %s\n" % pad_button_name(3))
        self.assertRegex(section, r"\nleft *= dpleft\n")

    def test_nes_camera_and_zapper(self):
        base = self.system("NINTENDO")
        out = self.system("NINTENDO", "camera", 0, 4, "camera", 12, 5)
        self.assertEqual(out["camera_key_label"][0], scancode_name(4))
        self.assertEqual(out["camera_key_label"][1:], base["camera_key_label"][1:])
        self.assertEqual(out["results"], [1, 0])
        out = self.system("NINTENDO", "camera-reset")
        self.assertEqual(out["camera_key_label"], base["camera_key_label"])
        self.assertEqual(base["zapper"], [1, 1])
        out = self.system("NINTENDO", "zapper", 0, 1)
        self.assertEqual(out["results"], [1])
        text = self.get("keybinds.ini").decode()
        section = text[text.index("[zapper]"):]
        self.assertIn("mouse = false\n", section)
        self.assertIn("crosshair = true\n", section)
        self.assertEqual(self.system("NINTENDO")["zapper"], [0, 1])


class Hotkeys(Bridge):
    def config(self):
        return self.path("config.ini")

    def cdi(self, *steps):
        return self.load("cdi", "--config", self.config(), *steps)

    def test_setting_hotkeys(self):
        ctrl_shift_a = "Ctrl+Shift+" + key_name(ord("a"))
        self.assertEqual(ctrl_shift_a, "Ctrl+Shift+A")
        out = self.cdi("hotkey", 0, ord("a"), 0x41)
        self.assertEqual(self.get("config.ini"), ("[KeyMap]\nFullscreen = %s\n" % ctrl_shift_a).encode())
        self.assertEqual(out["hotkey_labels"][0], ctrl_shift_a)
        out = self.cdi("hotkey", 1, 0, 0, "hotkey", 2, 0x4000003A, 0x300)
        self.assertEqual(self.get("config.ini").decode(),
                         "[KeyMap]\nFullscreen = %s\nReset = None\nPause = Alt+%s\n"
                         % (ctrl_shift_a, key_name(0x4000003A)))
        self.assertEqual(out["hotkey_labels"][:3], [ctrl_shift_a, UNBOUND, "Alt+F1"])
        before = self.sums()
        out = self.cdi("hotkey", 21, ord("a"), 0, "hotkey", -1, ord("a"), 0)
        self.assertEqual(self.sums(), before)
        self.assertEqual(out["results"], [0, 0])
        # the next start reads them back
        self.assertEqual(self.cdi()["hotkey_labels"][:3], [ctrl_shift_a, UNBOUND, "Alt+F1"])

    def test_reading_the_section(self):
        self.put("config.ini", "[General]\nReset = Ctrl+X\n[ keymap]\nPause = Q\n[keymap]\n  reset\t= Ctrl+T  # note\n"
                 "Turbo\n# Pause = W\nPAUSE=(UNBOUND)\nNoSuchKey = X\nScreenshot = %s\n[Other]\nFullscreen = F\n"
                 % ("Z" * 40))
        out = self.cdi()
        want = list(HOTKEY_DEFAULTS)
        want[1], want[2], want[20] = "Ctrl+T", UNBOUND, "Z" * 31
        self.assertEqual(out["hotkey_labels"], want)
        self.cdi("hotkey", 1, ord("r"), 0x80)
        text = self.get("config.ini").decode()
        self.assertIn("[keymap]\nReset = Ctrl+R\n", text)
        self.assertNotIn("[KeyMap]", text)
        self.assertIn("[General]\nReset = Ctrl+X\n", text)

    def test_playstation_shortcut_keys(self):
        self.put("config.ini", "[KeyMap]\nTurbo = Ctrl+Tab\nRewind = F2\nSaveStateMenu = Nonsense\n")
        out = self.load("psx", "--config", self.config(), "--shortcuts", 4)
        self.assertEqual(out["hotkey_labels"][4], "Ctrl+Tab")
        self.assertEqual(out["assist_keys"][:4], [59, 0, 0, 66])
        self.assertEqual(out["assist_default_keys"][:4], [65, 64, 43, 66])
        self.assertEqual(scancode_name(59), "F2")
        # only the first min(count, 4) shortcuts
        out = self.load("psx", "--config", self.config(), "--shortcuts", 1)
        self.assertEqual(out["assist_keys"][:2], [59, 0])
        self.assertEqual(out["assist_default_keys"][:2], [65, 0])

        out = self.load("psx", "--config", self.config(), "--shortcuts", 4, "assist", 1, 62, "assist", 4, 62,
                        "assist", 3, 0)
        self.assertEqual(out["assist_keys"][:4], [59, 62, 0, 0])
        self.assertEqual(out["results"], [1, 0, 1])
        text = self.get("config.ini").decode()
        self.assertIn("SaveStateMenu = %s\n" % scancode_name(62), text)
        self.assertIn("TurboToggle = None\n", text)
        self.assertEqual(out["hotkey_labels"][15], "Nonsense")  # the label waits for the next load
        # other consoles have no shortcut keys
        before = self.sums()
        out = self.cdi("assist", 0, 62)
        self.assertEqual((out["results"], self.sums()), ([0], before))

    def test_fifo_is_never_read(self):
        os.mkfifo(self.config())
        out = self.cdi()
        self.assertEqual(out["hotkey_labels"], HOTKEY_DEFAULTS)


class Failures(Bridge):
    def test_writes_over_the_size_limit(self):
        os.makedirs(self.path("u"))
        cfg = self.put(os.path.join("u", "player.cfg"), "# " + "x" * 1100 + "\n[KeyMap]\nReset = Ctrl+Q\n")
        base = self.load("cdi", "--config", cfg)
        before = self.sums()
        out = self.load("cdi", "--config", cfg, "button", 1, 0, 4, "hotkey", 1, ord("r"), 0, "refresh",
                        limited=True)
        self.assertEqual(self.sums(), before)
        self.assertEqual(out["results"], [0, 0, 0])
        self.assertEqual(out["bind_label"], base["bind_label"])
        self.assertEqual(out["hotkey_labels"][1], "Ctrl+Q")
        self.assertEqual(out["stderr"].count("[binds] could not write %s; the binding is unchanged\n"
                                             % self.path("u", "keybinds.ini")), 1)
        self.assertEqual(out["stderr"].count("[binds] could not write %s; the binding is unchanged\n" % cfg), 1)

    def test_console_files_over_the_size_limit(self):
        for name, step in [("NINTENDO", ["button", 1, 0, 4]), ("GENESIS", ["button", 1, 0, 4]),
                           ("NINTENDO 64", ["button", 1, 0, 4]), ("PLAYSTATION", ["slot", 1, 0, 1, 4]),
                           ("GAME BOY", ["button", 1, 0, 4])]:
            with self.subTest(system=name):
                with tempfile.TemporaryDirectory() as d:
                    self.dir = d
                    big = "# " + "x" * 1100 + "\n"
                    for f in ("keybinds.ini", "settings.ini", "input.cfg", "runtime_prefs.ini"):
                        self.put(f, big)
                    base = self.system(name)
                    before = self.sums()
                    r = subprocess.run([LMTOOL, "binds", "load", "snes", "--system", name, "--arrays", "0",
                                        *map(str, step)], capture_output=True, text=True, cwd=d,
                                       preexec_fn=limit_file_size)
                    out = json.loads(r.stdout.rstrip("\n").split("\n")[-1])
                    self.assertEqual(self.sums(), before)
                    self.assertEqual(out["results"], [0])
                    self.assertEqual(out["bind_label"], base["bind_label"])
                    self.assertEqual(out["bind_label_alt"], base["bind_label_alt"])
                    self.assertIn("[binds] could not write", r.stderr)


class Usage(Bridge):
    def test_bad_arguments(self):
        for args in (["load"], ["load", "nosuch"], ["load", "cdi", "--arrays", "2"], ["load", "cdi", "button", 1, 0],
                     ["load", "cdi", "button", "x", 0, 4], ["load", "cdi", "--shortcuts", "17"],
                     ["load", "cdi", "frobnicate"]):
            r = subprocess.run([LMTOOL, "binds", *map(str, args)], capture_output=True, cwd=self.dir)
            self.assertEqual(r.returncode, 2, args)
        self.assertEqual(os.listdir(self.dir), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
