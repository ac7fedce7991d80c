#!/usr/bin/env python3
"""`rmod steps` install and commit: archives built with python's zipfile
install to exactly what zipfile reads; every refusal leaves the mods root as
it was; the commit identity equals the SHA-256 python builds over the
catalog's stream (sha256sum digests); "state.toml" parses with tomllib,
equals the choices and has the exact layout."""
import hashlib
import os
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import tomllib
import zipfile

RMOD = sys.argv[1]
GAME = "cdi.orvane-pellin"
failures = []


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


def manifest(pid, version, sha, body=""):
    return (f'format_version = 1\nid = "{pid}"\nversion = "{version}"\nname = "{pid}"\n'
            f'[[target]]\ngame_id = "{GAME}"\nrom_sha256 = "{sha}"\n' + body)


def archive(path, members, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", method) as z:
        for name, data in members.items():
            z.writestr(name, data)
    return path


def steps(root, sha, *args, **kw):
    r = subprocess.run([RMOD, "steps", root, GAME, sha, *args], capture_output=True, **kw)
    return r.returncode, r.stdout.decode(), r.stderr.decode()


def snapshot(root):
    out = {}
    for d, dirs, files in os.walk(root):
        for n in dirs + files:
            p = os.path.join(d, n)
            if os.path.islink(p):
                out[p] = ("link", os.readlink(p))
            elif os.path.isfile(p):
                out[p] = ("file", open(p, "rb").read())
            else:
                out[p] = ("dir",)
    return out


def sha256sum(path):
    return subprocess.run(["sha256sum", path], capture_output=True, check=True).stdout[:64]


def item(b):
    if isinstance(b, str):
        b = b.encode()
    return struct.pack("<Q", len(b)) + b


def content(path):
    if os.path.isfile(path):
        return item("file") + item(sha256sum(path))
    names = []
    for d, dirs, files in os.walk(path):
        for f in files:
            names.append(os.path.relpath(os.path.join(d, f), path).encode())
    out = item("directory") + item(str(len(names)))
    for n in sorted(names):
        out += item(n) + item(sha256sum(os.path.join(path.encode(), n)))
    return out


with tempfile.TemporaryDirectory() as work:
    os.chdir(work)
    with open("image.bin", "wb") as f:
        f.write(b"the game image" * 100)
    SHA = hashlib.sha256(open("image.bin", "rb").read()).hexdigest()
    with open("other.bin", "wb") as f:
        f.write(b"another image")

    # Install: the tree equals what zipfile reads.
    body = ('[[feature]]\nid = "hud"\nname = "Hud"\ndefault_enabled = true\n'
            '[[feature]]\nid = "extra"\nname = "Extra"\n'
            '[[option]]\nfeature = "hud"\nid = "speed"\nlabel = "Speed"\ntype = "integer"\nmax = 9\ndefault = 3\n'
            '[[option]]\nfeature = "hud"\nid = "mode"\nlabel = "Mode"\ntype = "choice"\ndefault = "a"\n'
            '[[option.choice]]\nvalue = "a"\nlabel = "A"\n[[option.choice]]\nvalue = "b \\"q\\""\nlabel = "B"\n'
            '[[resource]]\nfeature = "hud"\nid = "font"\nlabel = "Font"\nrequired = false\n'
            '[[resource]]\nfeature = "hud"\nid = "art"\nlabel = "Art"\nformat = "folder"\nrequired = false\n')
    members = {"manifest.toml": manifest("pkg", "1.0", SHA, body), "data/a.txt": b"alpha",
               "data/deep/b.bin": bytes(range(256)) * 40, "empty.txt": b""}
    archive("pkg1.rmod", members)
    root = os.path.join(work, "mods")
    code, out, err = steps(root, SHA, "install", "pkg1.rmod")
    check("install", code == 0 and out == "ok install\n", err)
    installed = os.path.join(root, "packages", "pkg", "1.0")
    with zipfile.ZipFile("pkg1.rmod") as z:
        for info in z.infolist():
            p = os.path.join(installed, info.filename)
            check("member " + info.filename, os.path.isfile(p) and open(p, "rb").read() == z.read(info))
    check("no staging", not any(n.startswith(".staging-") for n in os.listdir(root)))

    # Commit oracle: the stream built here from the package folder, defaults and a chosen file.
    font = os.path.join(work, "font.ttf")
    open(font, "wb").write(b"font bytes")
    art = os.path.join(work, "art")
    os.makedirs(os.path.join(art, "sub"))
    open(os.path.join(art, "sub", "x.png"), "wb").write(b"png")

    def expected_identity(values, chosen):
        s = item("vb-active-mods-v1") + item(GAME) + item(SHA)
        s += item("package") + item("pkg") + item("1.0") + content(installed)
        s += item("feature") + item("hud")
        s += item("option") + item("speed") + item(values.get("speed", "3"))
        s += item("option") + item("mode") + item(values.get("mode", "a"))
        for rid in ("font", "art"):
            s += item("resource") + item(rid) + (content(chosen[rid]) if rid in chosen else item("unselected"))
        return hashlib.sha256(s).hexdigest()

    code, out, err = steps(root, SHA, "commit", "image.bin")
    first = out.split()[-1] if code == 0 else ""
    check("commit defaults", code == 0 and first == expected_identity({}, {}), out + err)
    code, out, err = steps(root, SHA, "option", "pkg", "hud", "speed", "3", "commit", "image.bin")
    check("stored default same identity", code == 0 and out.split()[-1] == first, out + err)
    code, out, err = steps(root, SHA, "option", "pkg", "hud", "mode", 'b "q"', "resource", "pkg", "hud", "font", font,
                           "resource", "pkg", "hud", "art", art, "commit", "image.bin")
    ident = out.split()[-1] if code == 0 else ""
    check("commit choices", ident == expected_identity({"mode": 'b "q"'}, {"font": font, "art": art}), out + err)

    # state.toml: tomllib reads the choices, the bytes are the layout, and it reads back the same.
    state_path = os.path.join(root, "state.toml")
    state_bytes = open(state_path, "rb").read()
    doc = tomllib.loads(state_bytes.decode())
    check("state package", doc["package"] == [{"id": "pkg", "version": "1.0"}], doc)
    feats = {f["id"]: f for f in doc["feature"]}
    check("default-on reads enabled", feats["hud"]["enabled"] is True and feats["extra"]["enabled"] is False, feats)
    check("state values", feats["hud"]["values"] == {"mode": 'b "q"', "speed": "3"}, feats["hud"])
    check("state resources", sorted((r["id"], r["path"]) for r in doc["resource"]) == [("art", art), ("font", font)],
          doc.get("resource"))

    def quote(t):
        return '"' + t.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n").replace(
            "\r", "\\r") + '"'

    layout = ("format_version = 1\n\n[[package]]\nid = \"pkg\"\nversion = \"1.0\"\n"
              "\n[[feature]]\npackage_id = \"pkg\"\nid = \"extra\"\nenabled = false\n"
              "\n[[feature]]\npackage_id = \"pkg\"\nid = \"hud\"\nenabled = true\n"
              "\n[feature.values]\nmode = " + quote('b "q"') + "\nspeed = \"3\"\n"
              "\n[[resource]]\npackage_id = \"pkg\"\nfeature_id = \"hud\"\nid = \"art\"\npath = " + quote(art) + "\n"
              "\n[[resource]]\npackage_id = \"pkg\"\nfeature_id = \"hud\"\nid = \"font\"\npath = " + quote(font) + "\n")
    check("state layout", state_bytes == layout.encode(), state_bytes)
    code, out, err = steps(root, SHA, "commit", "image.bin")
    check("reopen same identity", code == 0 and out.split()[-1] == ident, out + err)
    check("reopen same file", open(state_path, "rb").read() == state_bytes)

    # Content identity: an empty subfolder changes nothing; a rename or one byte does.
    os.makedirs(os.path.join(installed, "empty-dir"))
    code, out, _ = steps(root, SHA, "commit", "image.bin")
    check("empty folder", out.split()[-1] == ident, out)
    os.rename(os.path.join(installed, "data", "a.txt"), os.path.join(installed, "data", "a2.txt"))
    code, out, _ = steps(root, SHA, "commit", "image.bin")
    renamed = out.split()[-1]
    check("rename changes", renamed != ident and renamed == expected_identity({"mode": 'b "q"'}, {"font": font, "art": art}))
    open(os.path.join(installed, "data", "a2.txt"), "wb").write(b"alphb")
    code, out, _ = steps(root, SHA, "commit", "image.bin")
    check("byte changes", out.split()[-1] not in (renamed, ident))

    # No package: the three items.
    code, out, err = steps(os.path.join(work, "empty-mods"), SHA, "commit", "image.bin")
    want = hashlib.sha256(item("vb-active-mods-v1") + item(GAME) + item(SHA)).hexdigest()
    check("no package", code == 0 and out.split()[-1] == want, out + err)
    check("no package state", open(os.path.join(work, "empty-mods", "state.toml")).read() == "format_version = 1\n")

    # A second version moves the selection, which the next commit writes.
    archive("pkg2.rmod", {"manifest.toml": manifest("pkg", "2.0", SHA, body)})
    code, out, err = steps(root, SHA, "install", "pkg2.rmod", "commit", "image.bin")
    check("install 2.0", code == 0, err)
    check("selection 2.0", tomllib.loads(open(state_path).read())["package"] == [{"id": "pkg", "version": "2.0"}])

    # Commit refusals leave state.toml untouched.
    before = open(state_path, "rb").read()
    for name, args, text in [
        ("another image", ["commit", "other.bin"], "The selected ROM does not match this mod catalog target."),
        ("missing image", ["commit", "nope.bin"], "Cannot read original image or resource"),
        ("validation", ["resource", "pkg", "hud", "font", "/missing/font", "commit", "image.bin"],
         "Resolve the highlighted mod conflicts before Play."),
    ]:
        code, out, err = steps(root, SHA, *args)
        check("commit " + name, code == 1 and err == text + "\n", err)
        check("commit " + name + " state", open(state_path, "rb").read() == before)

    # Install refusals: the text, exit 1, the mods root as it was.
    big = os.path.join(work, "big.rmod")
    with open(big, "wb") as f:
        f.truncate(268435457)
    os.makedirs("folder.rmod")
    link_zip = os.path.join(work, "link.rmod")
    os.symlink("image.bin", "target-link")
    subprocess.run(["zip", "-q", "-y", link_zip, "target-link"], check=True)
    crc = bytearray(open(archive("crc.rmod", {"manifest.toml": manifest("c", "1", SHA), "x.txt": b"payload"},
                                 zipfile.ZIP_STORED), "rb").read())
    crc[crc.index(b"payload")] ^= 1
    open("crc.rmod", "wb").write(crc)
    archive("unsafe.rmod", {"manifest.toml": "x", "../evil.txt": "x"})
    archive("dup.rmod", {"manifest.toml": "x", "A.txt": "1", "a.txt": "2"})
    archive("upper.rmod", {"Manifest.toml": manifest("u", "1", SHA)})
    archive("nested.rmod", {"pkg/manifest.toml": manifest("u", "1", SHA)})
    archive("folder-manifest.rmod", {"manifest.toml/": b"", "x": b"1"})
    archive("bad-version.rmod", {"manifest.toml": manifest("u", "../x", SHA)})
    open("notzip.rmod", "wb").write(b"just text, not an archive at all")
    with zipfile.ZipFile("badutf.rmod", "w") as z:
        z.writestr("manifest.toml", manifest("b", "1", SHA))
        z.writestr("badX.txt", b"y")
    raw = open("badutf.rmod", "rb").read().replace(b"badX", b"bad\xff")
    open("badutf.rmod", "wb").write(raw)
    for name, path, text in [
        ("upper extension", archive("pack.RMOD", members), "Recomp mod archives must use the .rmod extension"),
        ("zip extension", archive("pack.rmod.zip", members), "Recomp mod archives must use the .rmod extension"),
        ("missing", "missing.rmod", "cannot open missing.rmod"),
        ("folder", "folder.rmod", "cannot open folder.rmod"),
        ("too large", big, "archive is too large"),
        ("not a zip", "notzip.rmod", "ZIP end record is missing"),
        ("bad crc", "crc.rmod", "ZIP entry checksum failed: x.txt"),
        ("unsafe member", "unsafe.rmod", "unsafe ZIP path: ../evil.txt"),
        ("duplicate member", "dup.rmod", "duplicate ZIP path: a.txt"),
        ("link member", link_zip, "unsafe ZIP path: target-link"),
        ("Manifest.toml", "upper.rmod", "archive has no root manifest.toml"),
        ("pkg/manifest.toml", "nested.rmod", "archive has no root manifest.toml"),
        ("manifest folder", "folder-manifest.rmod", "archive has no root manifest.toml"),
        ("manifest refused", "bad-version.rmod", "manifest is missing required package fields"),
        ("member not UTF-8", "badutf.rmod", "path is not valid UTF-8"),
        ("again", "pkg1.rmod", "pkg 1.0 is already installed"),
    ]:
        before = snapshot(root)
        code, out, err = steps(root, SHA, "install", path)
        check("install " + name, code == 1 and err == text + "\n", f"{code} {err!r}")
        check("install " + name + " root unchanged", snapshot(root) == before)

    # State paths that are links.
    for link_name in ("state.toml", "state.toml.tmp"):
        r2 = os.path.join(work, "links-" + link_name)
        os.makedirs(r2)
        open(os.path.join(work, "outside.txt"), "w").write("outside")
        os.symlink(os.path.join(work, "outside.txt"), os.path.join(r2, link_name))
        code, out, err = steps(r2, SHA, "commit", "image.bin")
        check("link " + link_name, code == 1 and err == "Mod state paths cannot be links\n", err)
        check("link target untouched " + link_name, open(os.path.join(work, "outside.txt")).read() == "outside")

    # Package contents the identity refuses.
    contents = "Active mod contents are linked, unsupported, unreadable or exceed package limits"
    r3 = os.path.join(work, "contents")
    archive("c.rmod", {"manifest.toml": manifest("c", "1", SHA, '[[feature]]\nid = "f"\nname = "F"\n'
                                                 'default_enabled = true\n')})
    code, _, err = steps(r3, SHA, "install", "c.rmod", "commit", "image.bin")
    check("contents baseline", code == 0, err)
    pkgdir = os.path.join(r3, "packages", "c", "1")
    os.symlink("manifest.toml", os.path.join(pkgdir, "link"))
    code, _, err = steps(r3, SHA, "commit", "image.bin")
    check("contents link", code == 1 and err == contents + "\n", err)
    os.unlink(os.path.join(pkgdir, "link"))
    many = os.path.join(pkgdir, "many")
    os.makedirs(many)
    for i in range(4094):  # with manifest.toml and the folder itself: 4,096 entries
        open(os.path.join(many, f"f{i}"), "w").close()
    code, _, err = steps(r3, SHA, "commit", "image.bin")
    check("contents 4096 entries", code == 0, err)
    open(os.path.join(many, "one-more"), "w").close()
    code, _, err = steps(r3, SHA, "commit", "image.bin")
    check("contents 4097 entries", code == 1 and err == contents + "\n", err)
    shutil.rmtree(many)
    deep = os.path.join(pkgdir, *["d"] * 17)
    os.makedirs(deep)
    code, _, err = steps(r3, SHA, "commit", "image.bin")
    check("contents 17 levels", code == 0, err)  # the deepest folder sits at level 16
    open(os.path.join(deep, "f"), "w").close()
    code, _, err = steps(r3, SHA, "commit", "image.bin")
    check("contents past 16 levels", code == 1 and err == contents + "\n", err)
    shutil.rmtree(os.path.join(pkgdir, "d"))

    # A member that cannot be written whole: nothing is published.
    archive("fsize.rmod", {"manifest.toml": manifest("f", "1", SHA), "big.bin": b"\x55" * 3000})
    r4 = os.path.join(work, "fsize")
    steps(r4, SHA)

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

    code, _, err = steps(r4, SHA, "install", "fsize.rmod", preexec_fn=limit)
    check("file size limit", code == 1 and err == "cannot extract archive entry: big.bin\n", err)
    check("file size nothing published", os.listdir(os.path.join(r4, "packages")) == [] and
          not any(n.startswith(".staging-") for n in os.listdir(r4)))

    # Killed installs leave the version absent or whole.
    huge = b"\0" * (200 << 20)
    archive("huge.rmod", {"manifest.toml": manifest("huge", "1", SHA, '[[feature]]\nid = "f"\nname = "F"\n'),
                          "member.bin": huge})
    want_digest = hashlib.sha256(huge).hexdigest()
    del huge
    r5 = os.path.join(work, "killed")
    for delay in (0, 0.3):
        p = subprocess.Popen([RMOD, "steps", r5, GAME, SHA, "install", "huge.rmod"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        if delay:
            time.sleep(delay)
        p.send_signal(signal.SIGKILL)
        p.wait()
        version_dir = os.path.join(r5, "packages", "huge", "1")
        if os.path.exists(version_dir):
            m = os.path.join(version_dir, "member.bin")
            whole = os.path.isfile(os.path.join(version_dir, "manifest.toml")) and os.path.isfile(m) and \
                hashlib.sha256(open(m, "rb").read()).hexdigest() == want_digest
            check(f"killed after {delay}: whole", whole)
        code, _, err = steps(r5, SHA, "install", "huge.rmod")
        check(f"install after kill {delay}", code == 0 or err == "huge 1 is already installed\n", err)
        m = os.path.join(r5, "packages", "huge", "1", "member.bin")
        check(f"whole after kill {delay}", hashlib.sha256(open(m, "rb").read()).hexdigest() == want_digest)
        shutil.rmtree(os.path.join(r5, "packages", "huge"))

print("\n".join(failures))
sys.exit(1 if failures else 0)
