#!/usr/bin/env python3
"""The demo in its window drawn by the span renderer, end to end under a private Xvfb.

usage: gpu_run.py <case> <player> <rom> <cue>

Each case runs the player with the render profile on, ends it with SIGTERM
(the shutdown message, exit 0) and reads the "[render] profile state" line
with json.loads.

Cases:
  gpu       CDI_GPU_READBACK_STRIDE=1: the renderer is available, 20 or more
            fields drawn on the GPU and read back, no mismatch, only changed
            rows uploaded
  fallback  GL 3.3 without the indirect-draw extensions: unavailable, every
            field on the CPU path (read back there), no mismatch
  density   CDI_INTERNAL_SCALE=2 with read-backs off: drawn at twice the
            field in 512x32 tiles, no read-back
"""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xvfb  # noqa: E402

CASE = sys.argv[1]
PLAYER, ROM, CUE = (os.path.abspath(p) for p in sys.argv[2:5])
SHUTDOWN = "[cdi] player requested shutdown after "
STATE = "[render] profile state "
AVAILABLE = "[gpu] owned span renderer available=1 texture_limit=16384 max_tile_bytes=67108864"
FALLBACK = re.compile(r"^\[gpu\] portable native job fallback requested=1 effective=1 native=\d+x\d+$", re.M)
# The demo publishes fields of 768x280.
FIELD = (768, 280)


def fail(msg, out=""):
    print("FAIL:", msg)
    if out:
        print("--- output ---")
        print(out)
    sys.exit(1)


def base_env(folder, display, extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "CDI_GPU_PROFILE", "CDI_GPU_READBACK_STRIDE", "CDI_GPU_KEEP",
                        "CDI_INTERNAL_SCALE", "MESA_GL_VERSION_OVERRIDE", "MESA_EXTENSION_OVERRIDE",
                        "SDL_RENDER_DRIVER", "SDL_VIDEODRIVER")}
    env.update(DISPLAY=display, HOME=os.path.join(folder, "home"), XDG_DATA_HOME=os.path.join(folder, "data"),
               CDI_PLAYER_CONFIG_PATH=os.path.join(folder, "player.cfg"),
               SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"),
               CDI_GPU_PROFILE="1", CDI_GPU_KEEP="1")  # the GL path itself, also where it is slower
    # Sanitizer builds: SDL unloads the X and GL libraries at exit, so their
    # leaks have no library name to suppress; the in-process tests check leaks.
    asan = os.environ.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
    env.update(extra)
    return env


def run(folder, extra, ready, linger):
    """Runs the player until ready(output) holds, `linger` seconds more, then SIGTERM.

    Returns (exit code, output, parsed profile state or None)."""
    server, display = xvfb.start_xvfb("1280x1024x24")
    if not server:
        fail("Xvfb did not start")
    try:
        out_path = os.path.join(folder, "out.txt")
        with open(out_path, "w") as out:
            player = subprocess.Popen([PLAYER, ROM, "--disc", CUE], env=base_env(folder, display, extra),
                                      cwd=folder, stdout=out, stderr=subprocess.STDOUT)
        deadline = time.time() + 60
        while player.poll() is None and time.time() < deadline and not ready(open(out_path).read()):
            time.sleep(0.1)
        if player.poll() is None and ready(open(out_path).read()):
            time.sleep(linger)
        if player.poll() is None:
            player.send_signal(signal.SIGTERM)
        try:
            code = player.wait(timeout=60)
        except subprocess.TimeoutExpired:
            player.kill()
            player.wait()
            fail("no end 60 s after SIGTERM", open(out_path).read())
        out = open(out_path).read()
    finally:
        server.terminate()
        server.wait()
    if code != 0 or SHUTDOWN not in out:
        fail("SIGTERM ended with exit %d" % code, out)
    if not ready(out):
        fail("the output looked for never came", out)
    lines = [l for l in out.splitlines() if l.startswith(STATE)]
    if len(lines) != 1:
        fail("%d profile state lines" % len(lines), out)
    try:
        state = json.loads(lines[0][len(STATE):])
    except ValueError as e:
        fail("profile state is not JSON: %s" % e, out)
    return out, state


def expect(out, checks):
    for ok, what in checks:
        if not ok:
            fail(what, out)


def case_gpu(folder):
    # Fields arrive at the pace the machine allows: run longer when a loaded
    # machine drew fewer than 20 in the first try.
    for linger in (4, 12):
        out, state = run(folder, {"CDI_GPU_READBACK_STRIDE": "1"}, lambda o: "[gpu] density requested=1" in o,
                         linger)
        jobs = state["jobs"]
        if jobs["frames"] >= 20 and state["native_readbacks"] >= 20:
            break
    rows = FIELD[1]
    expect(out, [
        (AVAILABLE in out, "no \"%s\" line" % AVAILABLE),
        (jobs["available"] == 1 and jobs["failed"] == 0 and jobs["fallback_active"] == 0,
         "jobs available %d failed %d fallback_active %d" % (jobs["available"], jobs["failed"],
                                                            jobs["fallback_active"])),
        (jobs["frames"] >= 20, "%d GPU frames" % jobs["frames"]),
        (state["native_readbacks"] >= 20, "%d read-backs" % state["native_readbacks"]),
        (state["native_mismatches"] == 0, "%d read-back mismatches" % state["native_mismatches"]),
        (state["cpu_hash"] == state["gpu_hash"], "last hashes differ"),
        (0 < jobs["source_uploads"] < jobs["frames"] * rows,
         "%d source uploads for %d frames of %d rows" % (jobs["source_uploads"], jobs["frames"], rows)),
    ])
    print("gpu: frames %d (GPU %d), read-backs %d, mismatches %d, source uploads %d, draw calls %d" %
          (state["frames"], jobs["frames"], state["native_readbacks"], state["native_mismatches"],
           jobs["source_uploads"], jobs["draw_calls"]))


def case_fallback(folder):
    extra = {"CDI_GPU_READBACK_STRIDE": "1", "MESA_GL_VERSION_OVERRIDE": "3.3COMPAT",
             "MESA_EXTENSION_OVERRIDE": "-GL_ARB_multi_draw_indirect -GL_ARB_draw_indirect"}
    out, state = run(folder, extra, lambda o: FALLBACK.search(o) is not None, 2)
    jobs = state["jobs"]
    profile = [l for l in out.splitlines() if l.startswith("[render] hardware profile ")]
    expect(out, [
        ("available=1" not in out, "the renderer says it is available"),
        (len(profile) == 1 and " GL=3.3" in profile[0], "no hardware profile line with GL=3.3"),
        (len(FALLBACK.findall(out)) == 1, "not one fallback line"),
        (jobs["available"] == 0 and jobs["frames"] == 0 and jobs["fallback_active"] == 1 and jobs["fallbacks"] == 1,
         "jobs available %d frames %d fallback_active %d fallbacks %d" % (
             jobs["available"], jobs["frames"], jobs["fallback_active"], jobs["fallbacks"])),
        (state["native_readbacks"] > 0, "no read-back on the CPU path"),
        (state["native_mismatches"] == 0, "%d read-back mismatches" % state["native_mismatches"]),
    ])
    print("fallback: frames %d, read-backs %d, mismatches %d" %
          (state["frames"], state["native_readbacks"], state["native_mismatches"]))


def case_density(folder):
    want = "[gpu] density requested=2 effective=2 virtual=%dx%d " % (FIELD[0] * 2, FIELD[1] * 2)
    extra = {"CDI_GPU_READBACK_STRIDE": "0", "CDI_INTERNAL_SCALE": "2"}
    out, state = run(folder, extra, lambda o: want in o, 1)
    jobs = state["jobs"]
    line = [l for l in out.splitlines() if l.startswith(want)][0]
    expect(out, [
        (line.endswith(" tile=512x32"), "density line without tile=512x32: " + line),
        (jobs["effective_scale"] == 2 and (jobs["virtual_width"], jobs["virtual_height"]) == (FIELD[0] * 2,
                                                                                           FIELD[1] * 2),
         "jobs effective %d virtual %dx%d" % (jobs["effective_scale"], jobs["virtual_width"],
                                              jobs["virtual_height"])),
        (jobs["frames"] > 0 and jobs["tile_bytes"] == 512 * 32 * 4, "jobs frames %d tile_bytes %d" % (
            jobs["frames"], jobs["tile_bytes"])),
        (state["native_readbacks"] == 0, "%d read-backs with stride 0" % state["native_readbacks"]),
    ])
    print("density: " + line)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        {"gpu": case_gpu, "fallback": case_fallback, "density": case_density}[CASE](scratch)
    print("ok", CASE)
