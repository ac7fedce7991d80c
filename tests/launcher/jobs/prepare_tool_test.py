#!/usr/bin/env python3
"""lmtool prepare: the frames a job shows on the pipe and cdi test hosts."""
import json
import subprocess
import sys

LMTOOL = sys.argv[1]
failures = []


def run(*args):
    p = subprocess.run([LMTOOL, "prepare", *args], capture_output=True, text=True, timeout=60)
    if p.returncode != 0:
        failures.append(f"{args}: exit {p.returncode}: {p.stderr}")
        return []
    return [json.loads(line) for line in p.stdout.splitlines()]


def statuses(frames):
    seen = []
    for f in frames:
        s = f["job_status"]
        if s and (not seen or seen[-1] != s):
            seen.append(s)
    return seen


def check(name, cond):
    if not cond:
        failures.append(name)


P = "/tmp/prepare-tool-disc.cue"
frames = run("pipe", "disc", P, "--build-after-prepare")
check("disc chain statuses", statuses(frames) ==
      ["Preparing disc image…", "half", "Building game…", "half", "Build complete."])
check("disc chain image", frames and frames[-1]["image_path"] == P + ".out")
check("disc chain exe", frames and frames[-1]["rebuilt_exe_path"] == P + ".out.out")
check("frames counted from 0", frames and [f["frame"] for f in frames] == list(range(len(frames))))
check("last frame idle", frames and not frames[-1]["prepare_running"])

frames = run("pipe", "rebuild")
check("rebuild without image", len(frames) == 1 and frames[0]["job_error"] == "Select a ROM before rebuilding."
      and not frames[0]["prepare_running"])

frames = run("pipe", "rebuild", "--image", P, "--restart-after-build")
check("restart after build", frames and frames[-1]["job_status"] == "Build complete — restarting…"
      and frames[-1]["exit_request"] == 3)

frames = run("pipe", "rebuild", "--image", P, "--fail", "linker said no")
check("host failure text", frames and frames[-1]["job_error"] == "linker said no")

frames = run("pipe", "disc", "/" + "a" * 511)
check("long path", len(frames) == 1 and frames[0]["job_error"] == "The system source path is too long.")

frames = run("pipe", "mod", "m", "f", "r", "/src.png", "--image", P)
check("mod import", frames and frames[0]["job_status"] == "Checking your files and preparing content..."
      and frames[-1]["notice_text"] == "Content imported. Changes apply on PLAY.")

for action in (["disc", P], ["rebuild"], ["pgo"], ["fmv-timing"], ["bios"], ["toolchain"],
               ["mod", "m", "f", "r", "/src.png"]):
    frames = run("cdi", *action, "--image", P, "--bios", "/bios.rom")
    check(f"cdi {action[0]} shows no job", frames and not any(f["prepare_running"] for f in frames))

p = subprocess.run([LMTOOL, "prepare", "pipe", "launch"], capture_output=True, text=True)
check("usage error exits 2", p.returncode == 2)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
