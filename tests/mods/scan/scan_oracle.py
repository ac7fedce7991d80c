#!/usr/bin/env python3
"""`rmod open` on mods folders built here: the packages listed are exactly the
manifests (read by tomllib) whose id and version equal their folders; saved
choices, selection steps and every refusal give their results and texts."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import tomllib

RMOD = sys.argv[1]
GAME = "cdi.orvane-pellin"
SHA = "0123456789abcdef" * 4
failures = []


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


def manifest(pid, version, features, options="", resources=""):
    text = (f'format_version = 1\nid = "{pid}"\nversion = "{version}"\nname = "{pid} {version}"\n'
            f'[[target]]\ngame_id = "{GAME}"\nrom_sha256 = "{SHA}"\n')
    for fid, on, extra in features:
        text += f'[[feature]]\nid = "{fid}"\nname = "{fid.title()}"\ndefault_enabled = {"true" if on else "false"}\n{extra}'
    return text + options + resources


ALPHA_OPTIONS = ('[[option]]\nfeature = "hud"\nid = "speed"\nlabel = "Speed"\ntype = "integer"\nmin = 0\nmax = 10\n'
                 'default = 3\n[[option]]\nfeature = "hud"\nid = "flag"\nlabel = "Flag"\ndefault = false\n'
                 '[[option]]\nfeature = "extra"\nid = "level"\nlabel = "Level"\ntype = "integer"\ndefault = 0\n')
ALPHA_RESOURCES = ('[[resource]]\nfeature = "extra"\nid = "track"\nlabel = "Track"\nrequired = false\n'
                   '[[resource]]\nfeature = "hud"\nid = "track"\nlabel = "Hud track"\nrequired = false\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def build(root):
    pk = os.path.join(root, "packages")
    write(f"{pk}/alpha/1.9.0/manifest.toml",
          manifest("alpha", "1.9.0", [("hud", True, ""), ("extra", False, "")], ALPHA_OPTIONS, ALPHA_RESOURCES))
    write(f"{pk}/alpha/1.10.0/manifest.toml",
          manifest("alpha", "1.10.0", [("hud", True, ""), ("extra", False, ""), ("newer", True, "")], ALPHA_OPTIONS))
    write(f"{pk}/beta/2.0.0/manifest.toml",
          manifest("beta", "2.0.0", [("music", True, 'requires = "alpha/extra"\n')], "",
                   '[[resource]]\nfeature = "music"\nid = "track"\nlabel = "Track"\n'))
    write(f"{pk}/stray.txt", "not a package")
    write(f"{pk}/alpha/stray.txt", "not a version")
    os.makedirs(f"{pk}/gamma/1.0.0", exist_ok=True)
    write(f"{root}/music/track.wav", "RIFF")
    write(f"{root}/state.toml", '[[resource]]\npackage_id = "beta"\nfeature_id = "music"\nid = "track"\n'
          f'path = "{root}/music/track.wav"\n')


def expected_packages(root):
    out = []
    pk = os.path.join(root, "packages")
    for pid in sorted(os.listdir(pk)):
        if not os.path.isdir(os.path.join(pk, pid)):
            continue
        for version in os.listdir(os.path.join(pk, pid)):
            m = os.path.join(pk, pid, version, "manifest.toml")
            if os.path.isfile(m):
                with open(m, "rb") as f:
                    doc = tomllib.load(f)
                if doc["id"] == pid and doc["version"] == version:
                    out.append((pid, version, os.path.join(pk, pid, version)))
    return sorted(out)


def rmod_open(root, *steps, game=GAME, sha=SHA):
    r = subprocess.run([RMOD, "open", root, game, sha, *steps], capture_output=True)
    return r.returncode, (json.loads(r.stdout) if r.returncode == 0 else None), r.stderr.decode()


def selection(doc, pid, fid):
    for s in doc["selections"]:
        if s["id"] == pid:
            for f in s["features"]:
                if f["id"] == fid:
                    return f
    return None


def refused(name, root, text, prefix=False, **kw):
    code, _, err = rmod_open(root, **kw)
    ok = code == 1 and (err.startswith(text) if prefix else err == text + "\n")
    check(name, ok, f"exit {code}, {err!r}")


with tempfile.TemporaryDirectory() as work:
    # No root on disk.
    fresh = os.path.join(work, "fresh", "mods")
    code, doc, err = rmod_open(fresh)
    check("fresh", code == 0 and doc["packages"] == [] and doc["selections"] == [] and doc["features"] == [], err)
    check("fresh folders", os.path.isdir(os.path.join(fresh, "packages")))

    root = os.path.join(work, "mods")
    build(root)
    code, doc, err = rmod_open(root)
    check("open", code == 0, err)
    got = sorted((p["id"], p["version"], p["root"]) for p in doc["packages"])
    check("packages", got == expected_packages(root), f"{got}")
    check("alpha from 1.9.0", [f["feature_id"] for f in doc["features"] if f["package_id"] == "alpha"] == ["hud", "extra"],
          doc["features"])
    check("beta requires", [d["subject"] for d in doc["diagnostics"]] == ["requires:alpha/extra"], doc["diagnostics"])

    # Steps through the flat interface.
    code, doc, err = rmod_open(root, "option", "alpha", "hud", "speed", " 3 ", "enable", "alpha", "extra", "1",
                               "enable", "alpha", "hud", "0", "option", "alpha", "hud", "flag", "TRUE",
                               "option", "alpha", "hud", "speed", "11", "option", "alpha", "hud", "level", "1",
                               "enable", "alpha", "newer", "1", "resource", "alpha", "hud", "nothing", "/x",
                               "resource", "beta", "music", "track", os.path.join(root, "packages", "stray.txt"),
                               "resource", "beta", "music", "track", "", "enable", "alpha", "hud", "0")
    check("steps", code == 0, err)
    steps = [(s["result"], s["error"], s["diagnostics"]) for s in doc["steps"]]
    want = [(1, "", 1), (1, "", 0), (1, "", 0), (0, "Flag must be true or false", 0),
            (0, "Speed is outside its allowed range", 0), (0, "Unknown feature option.", 0),
            (0, "Unknown package feature.", 0), (0, "Unknown feature resource", 0), (1, "", 0), (1, "", 0),
            (1, "", 1)]
    check("step results", steps == want, f"{steps}")
    hud = selection(doc, "alpha", "hud")
    check("option stored as given", hud and hud["values"] == {"speed": " 3 "}, hud)
    check("explicit off", hud and hud["enabled"] is False and hud["enabled_set"] is True, hud)
    check("feature listing off", [f["enabled"] for f in doc["features"] if f["feature_id"] == "hud"] == [0])
    check("required file text", doc["diagnostics"] and doc["diagnostics"][-1]["message"] == "Required: select a file",
          doc["diagnostics"])

    # Saved choices.
    write(os.path.join(root, "state.toml"), "\n".join([
        "junk = \"before any header\"",
        "[[package]]", 'id = "alpha"', 'version = "1.9.0"',
        "[[feature]]", "enabled = true", 'package_id = "alpha"', 'id = "extra"',
        "[[feature]]", 'package_id = "alpha"', 'id = "hud"', "enabled = false",
        "[feature.values]", 'speed = "7"', "flag = unquoted",
        "[[resource]]", 'package_id = "alpha"', 'id = "track"', 'path = "/music/a.wav"',
        "[unknown]", 'x = "1"', "a line without equals", "[[package]]", "id = \"bad\\q\"",
        "x" * 1000000, "nul = \"a\0b\"",
    ]) + "\n")
    code, doc, err = rmod_open(root)
    check("state opens", code == 0, err)
    extra = selection(doc, "alpha", "extra")
    check("enabled before package_id", extra and extra["enabled_set"] is False, extra)
    hud = selection(doc, "alpha", "hud")
    check("values", hud and hud["values"] == {"speed": "7"} and hud["enabled_set"] and not hud["enabled"], hud)
    check("resource without feature_id", hud and hud["resources"] == {"track": "/music/a.wav"} and
          extra["resources"] == {}, (hud, extra))
    check("bad escape creates nothing", all(s["id"] != "bad" for s in doc["selections"]), doc["selections"])

    os.remove(os.path.join(root, "state.toml"))
    os.mkdir(os.path.join(root, "state.toml"))
    refused("state folder", root, "cannot read mod state")
    os.rmdir(os.path.join(root, "state.toml"))

    # Folder names that differ from the manifest.
    for name, src, dst in [("folder case", "alpha", "Alpha"), ("version", "alpha/1.9.0", "alpha/1.0")]:
        broken = os.path.join(work, "broken-" + dst.replace("/", "-"))
        build(broken)
        pk = os.path.join(broken, "packages")
        shutil.move(os.path.join(pk, src), os.path.join(pk, dst))
        if dst == "Alpha":
            shutil.rmtree(os.path.join(pk, "beta"))
        m = os.path.join(pk, dst, "manifest.toml") if dst != "Alpha" else None
        code, _, err = rmod_open(broken)
        check(name, code == 1 and err.startswith("package directory does not match manifest: ") and
              err.rstrip("\n").endswith("manifest.toml"), err)
        if m:
            check(name + " path", err == f"package directory does not match manifest: {m}\n", err)

    # Bad target identities: refused before any folder is made.
    for game, sha in [(GAME, SHA.upper()), (GAME, SHA[:63]), ("", SHA)]:
        target = os.path.join(work, "never")
        refused(f"identity {game!r} {sha[:4]}", target, "Invalid mod target identity", game=game, sha=sha)
        check("no folder", not os.path.exists(target))

    # Files where folders must be, and links.
    write(os.path.join(work, "file-root"), "x")
    refused("root a file", os.path.join(work, "file-root"), "cannot create mods root: ", prefix=True)
    write(os.path.join(work, "pfile", "packages"), "x")
    refused("packages a file", os.path.join(work, "pfile"), "cannot create mods directory: ", prefix=True)
    os.makedirs(os.path.join(work, "elsewhere", "x"))
    for name, make, text in [
        ("packages link", lambda r: os.symlink(os.path.join(work, "elsewhere"), os.path.join(r, "packages")),
         "package catalog must be inside the mods directory"),
        ("package link", lambda r: os.symlink(os.path.join(work, "elsewhere"), os.path.join(r, "packages", "p")),
         "package directories cannot be links"),
        ("version link", lambda r: os.symlink(os.path.join(work, "elsewhere"), os.path.join(r, "packages", "alpha", "9")),
         "package versions cannot be links"),
        ("manifest link", lambda r: os.symlink(os.path.join(root, "packages", "beta", "2.0.0", "manifest.toml"),
                                               os.path.join(r, "packages", "alpha", "3.0.0", "manifest.toml")),
         "manifest cannot be a link"),
    ]:
        r = os.path.join(work, "link-" + name.replace(" ", "-"))
        if name == "packages link":
            os.makedirs(r)
        else:
            os.makedirs(os.path.join(r, "packages", "alpha", "3.0.0"))
        make(r)
        refused(name, r, text)

    for name, text, want in [("bom", "\ufeff" + manifest("p", "1", [("f", True, "")]), "invalid manifest line 1"),
                             ("single bracket", manifest("p", "1", [("f", True, "")]) + "[feature]\n",
                              "invalid manifest line 12"),
                             ("bad id", manifest("P", "1", [("f", True, "")]), "manifest is missing required package fields")]:
        r = os.path.join(work, "m-" + name.replace(" ", "-"))
        write(os.path.join(r, "packages", "p", "1", "manifest.toml"), text)
        code, _, err = rmod_open(r)
        check("manifest " + name, code == 1 and err.strip() != "", err)
        if name != "bom":
            check("manifest " + name + " text", err == want + "\n", err)

print("\n".join(failures))
sys.exit(1 if failures else 0)
