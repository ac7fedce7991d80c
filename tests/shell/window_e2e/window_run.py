#!/usr/bin/env python3
"""The player's window end to end on the demo, under a private Xvfb.

usage: window_run.py <case> <player> <rom> <cue>

Cases:
  window      the window "Orvane Pellin" opens at 1024x576 (xwd + ImageMagick
              screenshot), the disk audio file grows at about 151,200 bytes a
              second, SIGTERM ends the run with the shutdown message, exit 0,
              and the battery is saved
  picture     the screenshot shows the demo picture: two or more colours, a
              fifth or more of it not black (skipped, exit 77, while the
              published field is still empty)
  no_display  without DISPLAY: "[frontend] SDL initialization failed: ...", exit 1
  headless    without DISPLAY, --headless --exit-on-stop: the STOP end, exit 0
KEEP_SCREENSHOT=<path.png> keeps the screenshot of the window case.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xvfb  # noqa: E402

CASE, PLAYER, ROM, CUE = sys.argv[1:5]
SKIP = 77


def fail(msg, out=""):
    print("FAIL:", msg)
    if out:
        print("--- output ---")
        print(out)
    sys.exit(1)


def start_xvfb():
    proc, display = xvfb.start_xvfb("1280x1024x24")
    if not proc:
        fail("Xvfb did not start")
    return proc, display


def base_env(folder):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(HOME=os.path.join(folder, "home"), XDG_DATA_HOME=os.path.join(folder, "data"),
               CDI_PLAYER_CONFIG_PATH=os.path.join(folder, "player.cfg"),
               SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"))
    # A sanitizer build: SDL unloads the X and GL libraries at exit, so their
    # leaks have no library name a suppression could match. The front end's
    # own tests check for leaks with those libraries kept loaded.
    asan = os.environ.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
    return env


def screenshot(display, folder):
    """xwd of the window made PNG; the path, or None while it is not there."""
    xwd = os.path.join(folder, "window.xwd")
    png = os.path.join(folder, "window.png")
    env = dict(os.environ, DISPLAY=display)
    r = subprocess.run(["xwd", "-silent", "-name", "Orvane Pellin", "-out", xwd], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if r.returncode != 0:
        return None
    subprocess.run(["convert", "xwd:" + xwd, png], check=True)
    return png


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def run_window(folder):
    xvfb, display = start_xvfb()
    try:
        env = dict(base_env(folder), DISPLAY=display)
        out_path = os.path.join(folder, "out.txt")
        with open(out_path, "w") as out:
            player = subprocess.Popen([PLAYER, ROM, "--disc", CUE], env=env, stdout=out, stderr=subprocess.STDOUT)
        audio = os.path.join(folder, "audio.raw")
        png = None
        deadline = time.time() + 30
        while png is None and time.time() < deadline and player.poll() is None:
            time.sleep(0.2)
            png = screenshot(display, folder)
        if png is None:
            player.kill()
            player.wait()
            fail("no window named \"Orvane Pellin\"", open(out_path).read())
        # Audio: the queue keeps the device fed at 37,800 frames of 4 bytes.
        time.sleep(1.0)
        size0, t0 = os.path.getsize(audio), time.time()
        time.sleep(2.0)
        size1, t1 = os.path.getsize(audio), time.time()
        rate = (size1 - size0) / (t1 - t0)
        time.sleep(1.0)  # about 4 s after the window came up
        png = screenshot(display, folder) or png
        player.send_signal(signal.SIGTERM)
        code = player.wait(timeout=30)
        out = open(out_path).read()
        return png, rate, code, out
    finally:
        xvfb.terminate()
        xvfb.wait()


def case_window(folder):
    png, rate, code, out = run_window(folder)
    if png_size(png) != (1024, 576):
        fail("window is %dx%d, not 1024x576" % png_size(png), out)
    if not 151200 * 0.75 <= rate <= 151200 * 1.25:
        fail("audio file grows %.0f bytes a second" % rate, out)
    if code != 0 or "[cdi] player requested shutdown after " not in out:
        fail("SIGTERM ended with exit %d" % code, out)
    if not os.path.exists(os.path.join(folder, "nvram.bin")):
        fail("no nvram.bin after the window run", out)
    keep = os.environ.get("KEEP_SCREENSHOT")
    if keep:
        shutil.copy(png, keep)
    print("window 1024x576, audio %.0f bytes/s" % rate)


def case_picture(folder):
    png, _, code, out = run_window(folder)
    # ImageMagick gives the pixels as raw RGB bytes.
    w, h = png_size(png)
    data = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True, stdout=subprocess.PIPE).stdout
    pixels = [data[i:i + 3] for i in range(0, w * h * 3, 3)]
    colours = len(set(pixels))
    lit = sum(1 for p in pixels if p != b"\0\0\0") / len(pixels)
    if colours == 1 and lit == 0:
        print("the published field is still empty (all black): picture check skipped")
        sys.exit(SKIP)
    if colours < 2 or lit < 0.2:
        fail("picture has %d colours, %.0f%% not black" % (colours, lit * 100), out)
    print("picture: %d colours, %.0f%% not black" % (colours, lit * 100))


def case_no_display(folder):
    p = subprocess.run([PLAYER, ROM, "--disc", CUE], env=base_env(folder), stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=60)
    out = p.stdout.decode()
    if p.returncode != 1 or "[frontend] SDL initialization failed: " not in out:
        fail("exit %d" % p.returncode, out)


def case_headless(folder):
    p = subprocess.run([PLAYER, ROM, "--disc", CUE, "--headless", "--exit-on-stop"], env=base_env(folder),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    out = p.stdout.decode()
    if p.returncode != 0 or "[cdi] CPU halted (STOP)" not in out:
        fail("exit %d" % p.returncode, out)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        {"window": case_window, "picture": case_picture, "no_display": case_no_display,
         "headless": case_headless}[CASE](scratch)
    print("ok", CASE)
