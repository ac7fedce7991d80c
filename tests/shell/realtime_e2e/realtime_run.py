#!/usr/bin/env python3
"""The demo in its window keeps real time while its picture changes, under a private Xvfb.

usage: realtime_run.py <case> <player> <rom> <cue> [<default player.cfg>]

Each playing case runs the player windowed with the render profile on (no
read-backs), SDL's disk audio driver, and the arrow keys held through XTest
for 8 s (left and right by turns, a second each, so the cursor moves all the
time), then ends it with SIGTERM and reads the "[render] profile state"
line. The demo's fields come at 50 Hz. It checks: 98% of 8 s of fields
(392) presented or counted as skipped, guest fields per wall second within
2% of 50 (presented plus skipped fields over the time from "[cdi] entering"
to SIGTERM), and no silent run in the disk audio longer than the demo's own
27 ms loop gap (3 ms of slack) once the tone has started. It prints its
figures.

Cases:
  held      the GL path as the machine has it (on llvmpipe the CPU takes over
            after its window of timed fields, with the "[gpu] span renderer
            slower ..." line)
  gl_kept   CDI_GPU_KEEP=1: the GL path draws every changed field all the run
  gl_off    GL 3.3 without the indirect-draw extensions: every field on the CPU
  fullscreen  F11 twice without a window manager: the window's picture after
            each switch equals the one before the first (the cursor aside)
  launcher_closed  the launcher opened on a "player.cfg" of the defaults and
            closed by its window's close request: the file is byte-identical
"""
import ctypes
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xvfb  # noqa: E402

CASE = sys.argv[1]
PLAYER, ROM, CUE = (os.path.abspath(p) for p in sys.argv[2:5])
STATE = "[render] profile state "
ENTERING = "[cdi] entering recompiled CD-RTOS"
FIELD_RATE = 50.0  # the demo programs 50 Hz fields (312 lines of 64 us)
AUDIO_RATE = 37800
LOOP_GAP_S = 0.027
HOLD_S = 8.0
SCREEN = (1280, 1024)


def fail(msg, out=""):
    print("FAIL:", msg)
    if out:
        print("--- output ---")
        print(out[-6000:])
    sys.exit(1)


class Keys:
    """Key presses through the XTest extension (libXtst), as a user's keyboard makes them."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.tst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.tst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.tst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            fail("cannot open display " + display)
        # Without a window manager the keyboard follows the pointer.
        self.tst.XTestFakeMotionEvent(self.dpy, -1, SCREEN[0] // 2, SCREEN[1] // 2, 0)
        self.x11.XFlush(self.dpy)

    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.tst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def tap(self, name):
        self.key(name, True)
        time.sleep(0.05)
        self.key(name, False)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def base_env(folder, display, extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("CDI_GPU_PROFILE", "CDI_GPU_READBACK_STRIDE", "CDI_GPU_KEEP", "CDI_INTERNAL_SCALE",
                        "CDI_PACE_SPEED", "MESA_GL_VERSION_OVERRIDE", "MESA_EXTENSION_OVERRIDE", "SDL_RENDER_DRIVER",
                        "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "CDI_WINDOW_HIDDEN")}
    env.update(DISPLAY=display, HOME=os.path.join(folder, "home"), XDG_DATA_HOME=os.path.join(folder, "data"),
               CDI_PLAYER_CONFIG_PATH=os.path.join(folder, "player.cfg"),
               SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"),
               CDI_GPU_PROFILE="1", CDI_GPU_READBACK_STRIDE="0")
    asan = os.environ.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
    env.update(extra)
    return {k: v for k, v in env.items() if v is not None}


def screenshot(display, folder, name):
    """The window's pixels as raw RGB bytes (xwd + ImageMagick), or None."""
    xwd = os.path.join(folder, name + ".xwd")
    env = dict(os.environ, DISPLAY=display)
    if subprocess.run(["xwd", "-silent", "-name", "Orvane Pellin", "-out", xwd], env=env,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        return None
    return subprocess.run(["convert", "xwd:" + xwd, "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout


class Player:
    def __init__(self, folder, display, extra):
        self.out_path = os.path.join(folder, "out.txt")
        with open(self.out_path, "w") as out:
            self.proc = subprocess.Popen([PLAYER, ROM, "--disc", CUE], env=base_env(folder, display, extra),
                                         cwd=folder, stdout=out, stderr=subprocess.STDOUT)
        self.entered = None

    def output(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def wait_for(self, text, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline and self.proc.poll() is None:
            if text in self.output():
                return time.time()
            time.sleep(0.005)
        self.proc.kill()
        self.proc.wait()
        fail("no %r" % text, self.output())

    def stop_plain(self):
        self.proc.send_signal(signal.SIGTERM)
        if self.proc.wait(timeout=60) != 0:
            fail("SIGTERM ended with exit %d" % self.proc.returncode, self.output())

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        stopped = time.time()
        code = self.proc.wait(timeout=60)
        out = self.output()
        if code != 0:
            fail("SIGTERM ended with exit %d" % code, out)
        states = [l[len(STATE):] for l in out.splitlines() if l.startswith(STATE)]
        if not states:
            fail("no profile state line", out)
        return stopped, json.loads(states[-1]), out


def silent_runs(path, start_s):
    """Longest run of all-zero frames (seconds) after the tone has started and within start_s.."""
    with open(path, "rb") as f:
        data = f.read()
    frames = memoryview(data)[: len(data) // 4 * 4].cast("I")
    tone = next((i for i, v in enumerate(frames) if v), None)
    if tone is None:
        return None, 0.0
    first = max(tone, int(start_s * AUDIO_RATE))
    longest = run = 0
    for v in frames[first:]:
        run = run + 1 if v == 0 else 0
        longest = max(longest, run)
    return tone / AUDIO_RATE, longest / AUDIO_RATE


def case_playing(folder, extra, label):
    server, display = xvfb.start_xvfb("%dx%dx24" % SCREEN)
    if not server:
        fail("Xvfb did not start")
    try:
        player = Player(folder, display, extra)
        entered = player.wait_for(ENTERING)
        while screenshot(display, folder, "up") is None:
            time.sleep(0.1)
        keys = Keys(display)
        time.sleep(0.5)
        # The cursor crosses the field in about 2 s: each direction is held
        # for a second, turn about, so it moves all the time.
        for i in range(int(HOLD_S)):
            name = ("Left", "Right")[i % 2]
            keys.key(name, True)
            time.sleep(1.0)
            keys.key(name, False)
        keys.close()
        audio_bytes = os.path.getsize(os.path.join(folder, "audio.raw"))
        stopped, state, out = player.stop()
    finally:
        server.terminate()
        server.wait()
    wall = stopped - entered
    frames, skipped = state["frames"], state["skipped_fields"]
    rate = (frames + skipped) / wall
    tone, gap = silent_runs(os.path.join(folder, "audio.raw"), 0.0)
    # Only the part of the file written while the keys were held and before.
    held_end = audio_bytes / 4 / AUDIO_RATE
    print("%s: %d fields presented + %d skipped in %.2f s = %.2f guest fields/s; longest silence %.1f ms "
          "after the tone started at %.2f s (file %.2f s); cpu %.2f ms per presented field" %
          (label, frames, skipped, wall, rate, gap * 1000, tone or -1, held_end,
           state["cpu_ns"] / max(frames, 1) / 1e6))
    if frames + skipped < 0.98 * FIELD_RATE * HOLD_S:
        fail("only %d fields presented or skipped" % (frames + skipped), out)
    if abs(rate - FIELD_RATE) > FIELD_RATE * 0.02:
        fail("guest fields per wall second %.2f" % rate, out)
    if tone is None:
        fail("no sound in the disk audio file", out)
    if gap > LOOP_GAP_S + 0.003:  # the loop gap, give or take a host hiccup
        fail("silent run of %.1f ms" % (gap * 1000), out)
    for line in out.splitlines():
        if line.startswith("[gpu]"):
            print(line)
    return state, out


def case_fullscreen(folder):
    server, display = xvfb.start_xvfb("%dx%dx24" % SCREEN)
    if not server:
        fail("Xvfb did not start")
    try:
        player = Player(folder, display, {"CDI_GPU_PROFILE": None})
        player.wait_for(ENTERING)
        keys = Keys(display)
        time.sleep(1.5)
        before = screenshot(display, folder, "before")
        shots = []
        for _ in range(2):
            keys.tap("F11")
            time.sleep(1.0)
            shots.append(screenshot(display, folder, "after"))
        keys.close()
        player.stop_plain()
    finally:
        server.terminate()
        server.wait()
    # The cursor (32 x 16 field pixels, about 43 x 33 in the window) may
    # have moved: at most two of its boxes differ.
    budget = 2 * 43 * 33
    for n, after in enumerate(shots, 1):
        if after is None or len(after) != len(before):
            fail("no screenshot of the same size after switch %d" % n, player.output())
        diff = sum(1 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3])
        print("switch %d: %d pixels differ from the picture before" % (n, diff))
        if diff > budget:
            fail("the picture after switch %d differs in %d pixels" % (n, diff), player.output())


def close_window(display, name):
    """Asks the window `name` to close as a window manager's close button does."""
    info = subprocess.run(["xwininfo", "-name", name], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    ident = next((l.split()[3] for l in info.splitlines() if "Window id:" in l), None)
    if not ident:
        return False
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    dpy = x11.XOpenDisplay(display.encode())
    window = int(ident, 16)
    e = ClientMessage(type=33, window=window, message_type=x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0), format=32)
    e.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(e))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)
    return True


def case_launcher_closed(folder, layout):
    """The launcher opened and closed again leaves "player.cfg" as it was."""
    cfg = os.path.join(folder, "player.cfg")
    with open(layout, "rb") as f:
        before = f.read()
    with open(cfg, "wb") as f:
        f.write(before)
    server, display = xvfb.start_xvfb("%dx%dx24" % SCREEN)
    if not server:
        fail("Xvfb did not start")
    try:
        env = base_env(folder, display, {"CDI_GPU_PROFILE": None, "CDI_GPU_READBACK_STRIDE": None})
        out_path = os.path.join(folder, "out.txt")
        with open(out_path, "w") as out:
            proc = subprocess.Popen([PLAYER, "--launcher"], env=env, cwd=folder, stdout=out,
                                    stderr=subprocess.STDOUT)
        deadline = time.time() + 30
        while time.time() < deadline and proc.poll() is None and screenshot(display, folder, "launcher") is None:
            time.sleep(0.2)
        time.sleep(1.0)  # a few frames drawn
        if not close_window(display, "Orvane Pellin"):
            proc.kill()
            fail("no launcher window", open(out_path).read())
        try:
            code = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            fail("the launcher did not close", open(out_path).read())
    finally:
        server.terminate()
        server.wait()
    with open(cfg, "rb") as f:
        after = f.read()
    out = open(out_path).read()
    if after != before:
        import difflib
        diff = "\n".join(difflib.unified_diff(before.decode().splitlines(), after.decode().splitlines(), lineterm=""))
        fail("player.cfg changed:\n" + diff, out)
    print("launcher closed with exit %d; player.cfg unchanged (%d bytes)" % (code, len(after)))


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        if CASE == "held":
            case_playing(scratch, {}, "GL as available")
        elif CASE == "gl_kept":
            state, out = case_playing(scratch, {"CDI_GPU_KEEP": "1"}, "GL kept")
            if "[gpu] span renderer slower" in out or state["jobs"]["fallback_active"] != 0:
                fail("the GL path did not stay", out)
        elif CASE == "gl_off":
            case_playing(scratch, {"MESA_GL_VERSION_OVERRIDE": "3.3",
                                   "MESA_EXTENSION_OVERRIDE": "-GL_ARB_multi_draw_indirect -GL_ARB_draw_indirect"},
                         "GL off")
        elif CASE == "launcher_closed":
            case_launcher_closed(scratch, sys.argv[5])
        elif CASE == "fullscreen":
            case_fullscreen(scratch)
        else:
            fail("unknown case " + CASE)
    print("ok", CASE)
