#!/usr/bin/python3
"""The menu's demo host in its own Xvfb over field 100 of the demo.

usage: demo_window_test.py DEMO_HOST MENUTOOL PLAYER ROM CUE

One run per renderer: xdotool presses F1, an xwd screenshot (PNG through
ImageMagick, checked by pngcheck, read by PIL) shows the menu where it
belongs and the field dimmed outside it, then Down, Down, Return, Up,
Return, Return quit through "Quit game" with exit 0. A second run per
renderer opens and closes the menu and finds the picture as before. A
scripted run checks the REZ_SCRIPT shot. Two more scripted runs per
renderer show the frame filters on the fields they present, read back by
the same shot: black then blue with --blend, a redraw, and "Frame blend"
switched off through the menu; black then white with --guard.
"""
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from xvfb import start_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

DEMO, MENUTOOL, PLAYER, ROM, CUE = sys.argv[1:6]
MASK = "0x1c8c03"
TITLE = "Orvane Pellin menu"
failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL:", msg)
    return cond


def near(a, b, tol):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


class Host:
    """The demo host on a display, its standard error collected."""

    def __init__(self, display, field, renderer, env_extra=None, args=()):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("REZ_", "SDL_"))}
        env.update(DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", **(env_extra or {}))
        self.display = display
        fields = [field] if isinstance(field, str) else list(field)
        self.proc = subprocess.Popen([DEMO, *fields, "--renderer", renderer, *args], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append(line.rstrip("\n"))

    def wait_line(self, text, start=0, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if any(text in l for l in self.lines[start:]):
                return True
            if self.proc.poll() is not None and not any(text in l for l in self.lines[start:]):
                time.sleep(0.2)
                return any(text in l for l in self.lines[start:])
            time.sleep(0.05)
        return False

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), capture_output=True,
                              text=True, timeout=30)

    def window(self):
        r = self.xdo("search", "--sync", "--name", TITLE)
        wid = r.stdout.split()[0] if r.returncode == 0 and r.stdout.split() else None
        if wid:
            self.xdo("windowfocus", "--sync", wid)
            geo = self.xdo("getwindowgeometry", "--shell", wid).stdout
            vals = dict(l.split("=") for l in geo.split() if "=" in l)
            return wid, int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])
        return None

    def keys(self, *names):
        for n in names:
            self.xdo("key", n)
            time.sleep(0.25)

    def shot(self, path):
        time.sleep(0.5)  # a few frames after the last input
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True, timeout=30)
        subprocess.run(["convert", "xwd:-", "png:" + path], input=xwd.stdout, check=True, timeout=60)
        check(subprocess.run(["pngcheck", "-q", path], capture_output=True).returncode == 0, "pngcheck " + path)
        return Image.open(path).convert("RGB")

    def finish(self, timeout=15):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None


def tool_json(*args):
    return json.loads(subprocess.run([MENUTOOL, *args], capture_output=True, text=True, check=True).stdout)


def write_ppm(path, w, h, rgb):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(rgb) * (w * h))
    return path


def colours(path):
    """The set of colours in a shot."""
    return set(Image.open(path).convert("RGB").getdata())


def run_filters(tmp, display, renderer):
    """The frame filters on the fields the host presents; the menu is closed at every shot."""
    w, h = 320, 240
    black = write_ppm(os.path.join(tmp, "black.ppm"), w, h, (0, 0, 0))
    blue = write_ppm(os.path.join(tmp, "blue.ppm"), w, h, (0, 0, 255))
    white = write_ppm(os.path.join(tmp, "white.ppm"), w, h, (255, 255, 255))
    shot = lambda name: os.path.join(tmp, "%s-%s.png" % (renderer, name))
    # Display rows: Fullscreen, Window scale, Game dimming, Menu opacity,
    # Frame blend, Flash guard.
    toggle_blend = "key:F1;key:Return;key:Down;key:Down;key:Down;key:Down;key:Return;key:F1"
    script = ";".join(["wait:4", "shot:" + shot("blend"), "key:F1", "wait:2", "key:F1", "wait:3",
                       "shot:" + shot("blend-redraw"), toggle_blend, "wait:3", "shot:" + shot("blend-off")])
    host = Host(display, [black, blue], renderer, {"REZ_SCRIPT": script}, ["--blend"])
    check(host.finish(60) == 0, "%s: blend run" % renderer)
    if all(check(os.path.exists(shot(n)), "%s: no shot %s" % (renderer, n)) for n in ("blend", "blend-redraw",
                                                                                      "blend-off")):
        check(colours(shot("blend")) == {(0, 0, 0x7F)}, "%s: black then blue blended to %s, not 0x00007F" %
              (renderer, sorted(colours(shot("blend")))[:4]))
        check(colours(shot("blend-redraw")) == {(0, 0, 0x7F)}, "%s: the redraw shows %s" %
              (renderer, sorted(colours(shot("blend-redraw")))[:4]))
        check(colours(shot("blend-off")) == {(0, 0, 0xFF)}, "%s: with Frame blend off the field shows %s" %
              (renderer, sorted(colours(shot("blend-off")))[:4]))
    check(host.wait_line("[menu] demo.frame_blend = 0", timeout=1), "%s: Frame blend not switched off" % renderer)

    host = Host(display, [black, white], renderer, {"REZ_SCRIPT": "wait:4;shot:" + shot("guard")}, ["--guard"])
    check(host.finish(60) == 0, "%s: guard run" % renderer)
    if check(os.path.exists(shot("guard")), "%s: no guard shot" % renderer):
        check(colours(shot("guard")) == {(0x0B, 0x0B, 0x0B)}, "%s: black then white under the guard shows %s, "
              "not 0x0B0B0B" % (renderer, sorted(colours(shot("guard")))[:4]))


def run_renderer(tmp, field, renderer, theme, field_px, fw, fh):
    proc, display = start_xvfb()
    if not check(proc is not None, "no Xvfb"):
        return
    try:
        host = Host(display, field, renderer)
        win = host.window()
        if not check(win, "%s: no window" % renderer):
            return
        _, wx, wy, ww, wh = win
        scale = ww // fw
        before = host.shot(os.path.join(tmp, renderer + "-before.png"))
        host.keys("F1")
        check(host.wait_line("[menu] opened"), "%s: no [menu] opened" % renderer)
        after = host.shot(os.path.join(tmp, renderer + "-open.png"))

        def screen(fx, fy):  # a field pixel's centre on the screen
            return wx + fx * scale + scale // 2, wy + fy * scale + scale // 2

        if renderer == "soft":
            lay = tool_json("layout", str(fw), str(fh), "--mask", MASK, "--actions", "0")
            px, py, pw, ph = lay["panel_x"], lay["panel_y"], lay["panel_w"], lay["panel_h"]
            accent = tuple((theme["accent2"] >> s) & 255 for s in (16, 8, 0))
            for fx, fy in ((px + pw // 2, py), (px, py + ph // 2), (px + pw - 1, py + ph // 2)):
                check(after.getpixel(screen(fx, fy)) == accent, "soft: outline at %d,%d is %s, not %s" %
                      (fx, fy, after.getpixel(screen(fx, fy)), accent))
            points = [(x, y) for x in range(8, fw, 40) for y in range(4, fh, 30) if not (px <= x < px + pw)]
        else:
            # The window box is centred; its padding shows the theme's
            # background (0.98 over the dimmed field).
            bg = tuple((theme["background"] >> s) & 255 for s in (16, 8, 0))
            cx, cy = wx + ww // 2, wy + wh // 2
            box_w, box_h = min(ww - 48, 780), min(wh - 48, 680)
            left, top = cx - box_w // 2, cy - box_h // 2
            for sx, sy in ((left + 10, cy), (cx + box_w // 2 - 10, cy), (cx, top + box_h - 6)):
                check(near(after.getpixel((sx, sy)), bg, 6), "imgui: %d,%d is %s, not the background %s" %
                      (sx, sy, after.getpixel((sx, sy)), bg))
            check(not near(after.getpixel((left - 12, cy)), bg, 6) or not near(before.getpixel((left - 12, cy)),
                  bg, 40), "imgui: the box reaches past its edge")
            points = [(x, y) for x in range(8, fw, 40) for y in range(4, fh, 30)
                      if not (left - wx <= x * scale + scale <= left - wx + box_w + 2 * scale)]
        # The software menu keeps 125/255 of the field (alpha 130); the ImGui
        # backdrop is black at alpha 150 (255 * dim + 0.5), so 105/255 stays.
        keep = 125 if renderer == "soft" else 105
        bad = 0
        for fx, fy in points:
            old = field_px[fy * fw + fx]
            got = after.getpixel(screen(fx, fy))
            if not near(got, [c * keep // 255 for c in old], 2):
                bad += 1
        check(bad == 0, "%s: %d of %d field pixels outside the menu are not at %d/255" %
              (renderer, bad, len(points), keep))

        host.keys("Down", "Down", "Return", "Up", "Return", "Return")
        code = host.finish()
        check(code == 0, "%s: the quit path ended with %s" % (renderer, code))
        check(host.wait_line("[menu] system.quit", timeout=1), "%s: Quit game not activated" % renderer)

        host = Host(display, field, renderer)
        win = host.window()
        if not check(win, "%s: no second window" % renderer):
            return
        before = host.shot(os.path.join(tmp, renderer + "-before2.png"))
        host.keys("F1")
        check(host.wait_line("[menu] opened"), "%s: second run not opened" % renderer)
        n = len(host.lines)
        host.keys("F1")
        check(host.wait_line("[menu] closed", start=n), "%s: no [menu] closed" % renderer)
        again = host.shot(os.path.join(tmp, renderer + "-closed.png"))
        box = (wx, wy, wx + ww, wy + wh)
        check(list(again.crop(box).getdata()) == list(before.crop(box).getdata()),
              "%s: the picture after closing differs from before" % renderer)
        host.keys("Escape")
        check(host.finish() == 0, "%s: Escape while closed did not end with 0" % renderer)

        shot = os.path.join(tmp, renderer + "-script.png")
        host = Host(display, field, renderer, {"REZ_SCRIPT": "wait:2;key:F1;wait:4;shot:" + shot})
        check(host.finish(30) == 0, "%s: scripted run" % renderer)
        if check(os.path.exists(shot), "%s: no script shot" % renderer):
            check(subprocess.run(["pngcheck", "-q", shot], capture_output=True).returncode == 0, "pngcheck script")
            img = Image.open(shot).convert("RGB")
            if renderer == "imgui":
                bg = tuple((theme["background"] >> s) & 255 for s in (16, 8, 0))
                w, h = img.size
                check(near(img.getpixel((w // 2 - min(w - 48, 780) // 2 + 10, h // 2)), bg, 6),
                      "imgui script shot: no window box in the background colour")
        run_filters(tmp, display, renderer)
    finally:
        proc.kill()
        proc.wait()


with tempfile.TemporaryDirectory() as tmp:
    bad_ppm = os.path.join(tmp, "bad.ppm")
    with open(bad_ppm, "wb") as f:
        f.write(b"P6\n4 4\n255\n\0\0")
    small = write_ppm(os.path.join(tmp, "small.ppm"), 4, 4, (1, 2, 3))
    other = write_ppm(os.path.join(tmp, "other.ppm"), 5, 4, (1, 2, 3))
    for args in ([], ["--renderer", "gl", bad_ppm], ["--bogus", bad_ppm], [bad_ppm], ["--guard", "12"],
                 ["--blend", small, bad_ppm], [small, other]):
        r = subprocess.run([DEMO, *args], capture_output=True, timeout=30)
        check(r.returncode == 2, "demo host %s: exit %d, not 2" % (args, r.returncode))
    shots = os.path.join(tmp, "shots")
    env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_DATA_HOME=tmp)
    env.pop("CDI_PLAYER_CONFIG_PATH", None)
    subprocess.run([PLAYER, ROM, "--disc", CUE, "--capture-out", shots, "--capture-from", "100", "--capture-to",
                    "100"], env=env, capture_output=True, timeout=300)
    field = os.path.join(shots, "frame_000100.ppm")
    if not check(os.path.exists(field), "the player captured no field 100"):
        sys.exit(1)
    img = Image.open(field).convert("RGB")
    fw, fh = img.size
    field_px = list(img.getdata())
    theme = {k: int(v, 16) for k, v in tool_json("theme", "cdi").items()}
    for renderer in ("soft", "imgui"):
        run_renderer(tmp, field, renderer, theme, field_px, fw, fh)
sys.exit(1 if failures else 0)
