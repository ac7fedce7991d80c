#!/usr/bin/env python3
"""The standard in-game menu through `menutool rows`, checked against this
file's own copy of the standard table."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

MENUTOOL = sys.argv.pop(1)

# bit, key, section, label, kind, (min, max, step), choice labels
TOGGLE, RANGE, CHOICE, ACTION = "toggle", "range", "choice", "action"
STANDARD = [
    (0, "display.fullscreen", "Display", "Fullscreen", CHOICE, (0, 2, 1), ["Windowed", "Borderless", "Exclusive"]),
    (1, "display.window_scale", "Display", "Window scale", RANGE, (1, 8, 1), None),
    (2, "display.view_mode", "Display", "View mode", CHOICE, (0, 2, 1), ["Native"]),
    (3, "display.widescreen_hud", "Display", "Edge HUD", TOGGLE, (0, 1, 1), None),
    (19, "display.menu_dim", "Display", "Game dimming", RANGE, (0, 100, 10), None),
    (19, "display.menu_opacity", "Display", "Menu opacity", RANGE, (0, 100, 10), None),
    (4, "graphics.integer_scale", "Graphics", "Integer scaling", TOGGLE, (0, 1, 1), None),
    (5, "graphics.linear_filter", "Graphics", "Linear filter", TOGGLE, (0, 1, 1), None),
    (6, "graphics.texture_filter", "Graphics", "Texture filtering", CHOICE, (0, 1, 1), ["Nearest", "Linear"]),
    (16, "graphics.fmv_filter", "Graphics", "FMV filtering", CHOICE, (0, 3, 1),
     ["Nearest", "Bilinear", "Sharp", "Bicubic"]),
    (7, "graphics.resolution_scale", "Graphics", "Resolution scale", RANGE, (1, 8, 1), None),
    (8, "graphics.color_correction", "Graphics", "Color correction", TOGGLE, (0, 1, 1), None),
    (9, "graphics.lcd_ghosting", "Graphics", "LCD ghosting", TOGGLE, (0, 1, 1), None),
    (10, "audio.enabled", "Audio", "Audio", TOGGLE, (0, 1, 1), None),
    (11, "audio.volume", "Audio", "Volume", RANGE, (0, 100, 5), None),
    (12, "system.resume", "System", "Resume game", ACTION, (0, 0, 0), None),
    (21, "system.state_slot", "System", "State slot", RANGE, (1, 10, 1), None),
    (13, "system.save_state", "System", "Save state", ACTION, (0, 0, 0), None),
    (14, "system.load_state", "System", "Load state", ACTION, (0, 0, 0), None),
    (20, "system.pause_in_menu", "System", "Pause in menu", TOGGLE, (0, 1, 1), None),
    (15, "system.reset", "System", "Reset game", ACTION, (0, 0, 0), None),
    (17, "system.return_to_launcher", "System", "Return to launcher", ACTION, (0, 0, 0), None),
    (18, "system.quit", "System", "Quit game", ACTION, (0, 0, 0), None),
]
SECTIONS = ["Display", "Graphics", "Audio", "System"]


def run(*args):
    r = subprocess.run([MENUTOOL, "rows", *args], capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def rows(*args):
    rc, out, err = run(*args)
    assert rc == 0, err
    return json.loads(out)


def value_text(kind, value, choices):
    if kind == ACTION:
        return ">"
    if kind == TOGGLE:
        return "On" if value else "Off"
    if kind == CHOICE:
        return choices[value] if 0 <= value < len(choices) else "?"
    return "%d" % value


class StandardTable(unittest.TestCase):
    def test_every_section_in_order(self):
        # A value for each item, inside its range, so each kind shows its text.
        values = {}
        for i, (_, key, _, _, kind, (lo, hi, _), _) in enumerate(STANDARD):
            if kind != ACTION:
                values[key] = lo + i % (hi - lo + 1)
        sets = [a for k, v in values.items() for a in ("--set", "%s=%d" % (k, v))]
        for index, section in enumerate(SECTIONS):
            with self.subTest(section=section):
                m = rows("--mask", "0x3FFFFF", *sets, "--actions", "enter:%d" % index)
                self.assertEqual(m["sections"], SECTIONS)
                self.assertEqual(m["title"], section)
                want = [{"label": label, "value": value_text(kind, values.get(key, 0), choices),
                         "enabled": 1, "folder": 0}
                        for _, key, sec, label, kind, _, choices in STANDARD if sec == section]
                # The window scale is disabled while the fullscreen choice reads non-zero.
                for r in want:
                    if r["label"] == "Window scale":
                        r["enabled"] = 0 if values["display.fullscreen"] else 1
                self.assertEqual(m["rows"], want)

    def test_single_bits(self):
        for b in sorted({s[0] for s in STANDARD}):
            with self.subTest(bit=b):
                m = rows("--mask", "%x" % (1 << b), "--actions", "enter:0")
                self.assertEqual([r["label"] for r in m["rows"]], [s[3] for s in STANDARD if s[0] == b])

    def test_no_menu(self):
        for args in (["--mask", "0"], ["--mask", "10000000000"]):
            with self.subTest(args=args):
                rc, out, _ = run(*args)
                self.assertEqual((rc, json.loads(out)), (3, {"menu": None}))


class Driving(unittest.TestCase):
    def test_wrap_around(self):
        m = rows("--mask", "0x3FFFFF", "--actions", "0,2")
        self.assertEqual((m["open"], m["in_section"], m["selected"]), (1, 0, 3))
        m = rows("--mask", "0x3FFFFF", "--actions", "0,2,3")
        self.assertEqual(m["selected"], 0)
        m = rows("--mask", "0x3FFFFF", "--actions", "0,6,2")
        self.assertEqual((m["title"], m["selected"]), ("Display", 5))
        m = rows("--mask", "0x3FFFFF", "--actions", "0,6,2,r3")
        self.assertEqual(m["selected"], 0)

    def test_quit_needs_two_presses(self):
        m = rows("--mask", "0x3FFFFF", "--actions", "open:System,2,6")
        self.assertEqual((m["activated"], m["status"], m["status_ticks"]), ([], "Press again to quit", 180))
        m = rows("--mask", "0x3FFFFF", "--actions", "open:System,2,6,6")
        self.assertEqual((m["activated"], m["status"], m["status_ticks"]), (["system.quit"], "Done", 90))
        m = rows("--mask", "0x3FFFFF", "--actions", "open:System,2,6,expire,6")
        self.assertEqual((m["activated"], m["status"]), ([], "Press again to quit"))
        m = rows("--mask", "0x3FFFFF", "--actions", "open:System,2,6,0")
        self.assertEqual((m["open"], m["status"], m["open_events"]), (0, "", [1, 0]))

    def test_view_modes(self):
        m = rows("--mask", "4", "--view-modes", "4", "--set", "display.view_mode=2", "--actions", "0,enter:0,5")
        self.assertEqual((m["stored"], m["rows"][0]["value"]), ({"display.view_mode": 0}, "Native"))
        m = rows("--mask", "4", "--view-modes", "4", "--actions", "0,enter:0,5")
        self.assertEqual((m["stored"], m["rows"][0]["value"], m["status"]),
                         ({"display.view_mode": 2}, "Adaptive", "Saved"))
        m = rows("--mask", "4", "--view-modes", "6", "--set", "display.view_mode=1", "--actions", "enter:0")
        self.assertEqual(m["rows"][0]["value"], "16:9 fixed")

    def test_bounds(self):
        def press_right(key, start, *args):
            _, _, section, _, _, _, _ = next(s for s in STANDARD if s[1] == key)
            row = [s[1] for s in STANDARD if s[2] == section].index(key)
            actions = ",".join(["open:" + section] + ["3"] * row + ["5"])
            return rows("--mask", "0x3FFFFF", *args, "--set", "%s=%d" % (key, start), "--actions", actions)["stored"]

        for args, key, start, want in [([], "display.window_scale", 7, 8),
                                       ([], "display.window_scale", 8, None),
                                       (["--window-scale-max", "4"], "display.window_scale", 3, 4),
                                       (["--window-scale-max", "4"], "display.window_scale", 4, None),
                                       (["--state-slot-max", "-1"], "system.state_slot", 9, 10),
                                       (["--state-slot-max", "-1"], "system.state_slot", 10, None),
                                       (["--resolution-scale-max", "2"], "graphics.resolution_scale", 2, None),
                                       ([], "audio.volume", 50, 55)]:
            with self.subTest(args=args, key=key, start=start):
                self.assertEqual(press_right(key, start, *args), {key: want} if want is not None else {})

    def test_fullscreen_rule(self):
        m = rows("--mask", "3", "--set", "display.fullscreen=1", "--actions", "0,enter:0,3,5")
        self.assertEqual((m["rows"][1]["enabled"], m["stored"]), (0, {}))
        m = rows("--mask", "3", "--set", "display.fullscreen=1", "--fail-get", "display.fullscreen",
                 "--actions", "0,enter:0,3,5")
        self.assertEqual((m["rows"][0]["value"], m["rows"][1]["enabled"], m["stored"]),
                         ("?", 1, {"display.window_scale": 1}))
        m = rows("--mask", "3", "--disabled", "display.window_scale", "--actions", "enter:0")
        self.assertEqual(m["rows"][1]["enabled"], 0)
        m = rows("--mask", "3", "--nav-skip", "--set", "display.fullscreen=2", "--actions", "0,enter:0,3")
        self.assertEqual(m["selected"], 0)


class ItemFiles(unittest.TestCase):
    def items(self, items, *args):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(items, f)
        try:
            return run("--items", f.name, *args)
        finally:
            os.unlink(f.name)

    def test_labels_out_of_range(self):
        item = {"key": "c", "section": "S", "label": "Pick", "kind": 2, "min": 0, "max": 2,
                "choices": ["A", "B", "C"]}
        for value, text, right, left in [(3, "?", 1, 2), (-1, "?", 1, 2), (-5, "?", 1, 2), (1, "B", 2, 0)]:
            with self.subTest(value=value):
                rc, out, err = self.items([item], "--set", "c=%d" % value, "--actions", "enter:0")
                self.assertEqual(rc, 0, err)
                self.assertEqual(json.loads(out)["rows"][0]["value"], text)
                _, out, _ = self.items([item], "--set", "c=%d" % value, "--actions", "0,enter:0,5")
                self.assertEqual(json.loads(out)["stored"], {"c": right})
                _, out, _ = self.items([item], "--set", "c=%d" % value, "--actions", "0,enter:0,4")
                self.assertEqual(json.loads(out)["stored"], {"c": left})

    def test_folders_and_title(self):
        items = [{"key": "a", "section": "Display/Advanced/More", "label": "A", "kind": 0},
                 {"key": "b", "section": "Display", "label": "B", "kind": 3}]
        rc, out, err = self.items(items, "--actions", "0,enter:0,6,6")
        self.assertEqual(rc, 0, err)
        m = json.loads(out)
        self.assertEqual((m["title"], m["rows"]), ("Display > Advanced > More",
                                                   [{"label": "A", "value": "Off", "enabled": 1, "folder": 0}]))
        _, out, _ = self.items(items, "--title-size", "10", "--actions", "0,enter:0,folder:0,folder:0")
        self.assertEqual(json.loads(out)["title"], "Displa")
        _, out, _ = self.items(items, "--actions", "enter:0")
        self.assertEqual([(r["label"], r["folder"]) for r in json.loads(out)["rows"]], [("Advanced", 1), ("B", 0)])

    def test_extras_follow_the_standard_items(self):
        extras = [{"key": "x", "section": "Display", "label": "Extra", "kind": 0},
                  {"key": "y", "section": "Input", "label": "Pad", "kind": 0}]
        rc, out, err = self.items(extras, "--mask", "0x3FFFFF", "--actions", "enter:0")
        self.assertEqual(rc, 0, err)
        m = json.loads(out)
        self.assertEqual(m["sections"], SECTIONS + ["Input"])
        self.assertEqual([r["label"] for r in m["rows"]],
                         [s[3] for s in STANDARD if s[2] == "Display"] + ["Extra"])

    def test_bad_input(self):
        for items, args in [("not json", []), ({"key": "x"}, []), ([{"key": 3}], []), ([{"colour": "red"}], []),
                            ([{"key": "x", "kind": 0}], ["--set", "nope=1"]),
                            ([{"key": "x", "kind": 0}], ["--disabled", "nope"]),
                            ([{"key": "x", "kind": 0}], ["--actions", "0,jump"]),
                            ([{"key": "x", "kind": 0}], ["--actions", "enter:"])]:
            with self.subTest(items=items, args=args):
                if isinstance(items, str):
                    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
                        f.write(items)
                    try:
                        rc, out, err = run("--items", f.name, *args)
                    finally:
                        os.unlink(f.name)
                else:
                    rc, out, err = self.items(items, *args)
                self.assertEqual((rc, out), (2, ""))
                self.assertEqual(len(err.strip().splitlines()), 1, err)
        rc, _, err = run("--items", "/nonexistent/items.json")
        self.assertEqual(rc, 2)
        rc, out, _ = self.items([], "--actions", "0")
        self.assertEqual((rc, json.loads(out)), (3, {"menu": None}))


if __name__ == "__main__":
    unittest.main()
