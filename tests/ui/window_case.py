"""What the launcher window tests share: a scratch folder per case, a small
disc image to hand the host, the host's result line among its output, the
settings it printed, a raw read of one INI value, a stand-in tool on a PATH
of its own, a frame log read back, a frame's windows and the border along a
window's left edge in a shot."""
import json
import os
import tempfile
import unittest


class ScratchCase(unittest.TestCase):
    """A test case with its own temporary folder, `self.dir`."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write_disc(self, name="d.cue"):
        """A one-track CUE with a 1,000-sector image beside it; its path."""
        with open(self.path(name), "w") as f:
            f.write('FILE "d.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
        with open(self.path("d.bin"), "wb") as f:
            f.truncate(2352 * 1000)
        return self.path(name)


def fake_tool(folder, name, script):
    """An executable `name` holding `script` in `folder` (made when missing),
    for a PATH of the test's own; the folder."""
    os.makedirs(folder, exist_ok=True)
    tool = os.path.join(folder, name)
    with open(tool, "w") as f:
        f.write(script)
    os.chmod(tool, 0o755)
    return folder


def result_line(stdout):
    """The first line that is not the binding load's report of its key file."""
    return next((line for line in stdout.splitlines() if not line.startswith("[Keybinds] ")), "")


def ini_value(path, section, key):
    """A raw read: the value of the first `key` line in the first [section]."""
    current = None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
            elif current == section and "=" in line:
                k, _, v = line.partition("=")
                if k.strip() == key:
                    return v.strip()
    return None


def frame_log(path):
    """The frame log's lines as JSON records, in order."""
    with open(path) as f:
        return [json.loads(line) for line in f]


def printed_settings(stdout):
    """The "member=value" lines --print-settings wrote after the result line."""
    return dict(line.split("=", 1) for line in stdout.splitlines()[1:] if "=" in line)


def window(frame, suffix):
    """The drawn window whose last name part is `suffix` + "_XXXXXXXX"."""
    for w in frame["windows"]:
        last = w["name"].rsplit("/", 1)[-1]
        if last.startswith(suffix + "_") and len(last) == len(suffix) + 9:
            return w
    return None


def left_border_share(image, box, rgb, tol=8):
    """The share of the rows along the box's left edge (three pixels wide, 20
    rows clear of the rounded corners) that carry the colour."""
    import png_probe  # PIL only where a shot is read

    x, y0, y1 = int(box["x"]) - 1, int(box["y"]) + 20, int(box["y"] + box["h"]) - 20
    rows = [png_probe.find_near(image, rgb, tol, (x, y, 3, 1)) is not None for y in range(y0, y1)]
    return sum(rows) / max(1, len(rows))
