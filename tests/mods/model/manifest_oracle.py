#!/usr/bin/env python3
"""`rmod manifest` against python's tomllib: for valid TOML manifests using
every key of every section, rmod prints what tomllib reads after the
catalog's defaults are applied."""
import json
import os
import subprocess
import sys
import tempfile
import tomllib

RMOD = sys.argv[1]
SHA = "0123456789abcdef" * 4


def expected(doc):
    """The package tomllib's reading describes, with the reader's defaults."""
    pkg = {k: doc.get(k, "") for k in ("id", "version", "name", "author", "description", "license")}
    pkg["format_version"] = doc.get("format_version", 0)
    pkg["targets"] = [{"game_id": t.get("game_id", ""), "rom_sha256": t.get("rom_sha256", "")}
                      for t in doc.get("target", [])]
    features = []
    for f in doc.get("feature", []):
        requires = [p.strip(" \t") for p in f["requires"].split(",")] if "requires" in f else []
        features.append({"id": f.get("id", ""), "name": f.get("name", ""),
                         "description": f.get("description", ""), "group": f.get("group", "General"),
                         "default_enabled": f.get("default_enabled", False),
                         "channel": f.get("channel", "stable"), "plugins": [], "requires": requires})
    for p in doc.get("plugin", []):
        next(f for f in features if f["id"] == p["feature"])["plugins"].append(p["id"])
    pkg["features"] = features
    options = []
    for o in doc.get("option", []):
        d = o.get("default", "false")
        d = ("true" if d else "false") if isinstance(d, bool) else str(d)
        options.append({"feature": o.get("feature", ""), "id": o.get("id", ""), "label": o.get("label", ""),
                        "description": o.get("description", ""), "group": o.get("group", ""),
                        "type": o.get("type", "boolean"), "default": d, "min": o.get("min", 0),
                        "max": o.get("max", 1), "step": o.get("step", 1),
                        "choices": [{"value": c.get("value", ""), "label": c.get("label", "")}
                                    for c in o.get("choice", [])]})
    pkg["options"] = options
    resources = []
    for r in doc.get("resource", []) + doc.get("external_rom", []):
        fmt = r.get("format", "")
        is_file = fmt in ("", "file")
        resources.append({"feature": r.get("feature", ""), "id": r.get("id", ""), "label": r.get("label", ""),
                          "description": r.get("description", ""), "format": fmt, "sha256": r.get("sha256", ""),
                          "file_patterns": r.get("file_patterns", "") or ("*" if is_file else ""),
                          "file_description": r.get("file_description", "") or ("Owner resource" if is_file else ""),
                          "size": r.get("size", 0), "required": r.get("required", True)})
    pkg["resources"] = resources
    return pkg


FULL = f'''# every key of every section
format_version = 1
id = "every-key"
version = "2.0.1"
name = "Every \\"key\\" # and = inside"   # a comment after a value
author = "A. Tab\\tand\\\\backslash"
description = "line one\\nline two\\r"
license = "MIT"
resolver = "declarative"
save_compatibility = "any text"

[[ target ]]
game_id = "cdi.orvane-pellin"
rom_sha256 = "{SHA}"

[[target]]
game_id = "cdi.other"
rom_sha256 = "{SHA[::-1]}"

[[feature]]
id = "hud"
name = "HUD"
description = "Shows = things"
group = "Display"
default_enabled = true
channel = "experimental"
requires = "base/core , other/x\\ty"

[[plugin]]
feature = "hud"
id = "hud-draw"

[[plugin]]
feature = "hud"
id = "hud.extra_2"

[[feature]]
id = "music"
name = "Music"
channel = "developer"

[[option]]
feature = "hud"
id = "scale"
label = "Scale"
description = "How large"
group = "Look"
type = "integer"
default = 4
min = -2
max = 10
step = 2

[[option]]
feature = "hud"
id = "mode"
label = "Mode"
type = "choice"
default = "b"

[[option.choice]]
value = "a"
label = "First"

[[option.choice]]
value = "b"
label = "Second # choice"

[[option]]
feature = "music"
id = "loud"
label = "Loud"
default = true

[[option]]
feature = "music"
id = "name"
label = "Name"
type = "choice"
default = "x"
[[option.choice]]
value = "x"
label = "X"

[[resource]]
feature = "hud"
id = "font"
label = "Font"
description = "A font"
format = "file"
sha256 = "{SHA}"
file_patterns = "*.ttf;*.otf"
file_description = "Fonts"
size = 1234
required = false

[[resource]]
feature = "music"
id = "tracks"
label = "Tracks"
format = "directory"

[[resource]]
feature = "music"
id = "cover"
label = "Cover"

[[external_rom]]
feature = "music"
id = "rom"
label = "ROM"
format = "folder"
required = true
'''

MINIMAL = f'''format_version = 1
id = "m"
version = "0"
name = "M"
[[target]]
game_id = "g"
rom_sha256 = "{SHA}"
[[feature]]
id = "f"
name = "F"
[[option]]
feature = "f"
id = "o"
label = "O"
[[resource]]
feature = "f"
id = "r"
label = "R"
'''

CASES = {
    "full": FULL,
    "full-crlf": FULL.replace("\n", "\r\n"),
    "minimal": MINIMAL,
}

failures = 0
with tempfile.TemporaryDirectory() as d:
    for name, text in CASES.items():
        path = os.path.join(d, name + ".toml")
        with open(path, "wb") as f:
            f.write(text.encode())
        with open(path, "rb") as f:
            want = expected(tomllib.load(f))
        run = subprocess.run([RMOD, "manifest", path], capture_output=True)
        if run.returncode != 0:
            print(f"{name}: exit {run.returncode}: {run.stderr.decode()}")
            failures += 1
            continue
        got = json.loads(run.stdout)
        if got != want:
            failures += 1
            print(f"{name}: differs")
            for key in want:
                if got.get(key) != want[key]:
                    print(f"  {key}:\n    rmod    {got.get(key)}\n    tomllib {want[key]}")
sys.exit(1 if failures else 0)
