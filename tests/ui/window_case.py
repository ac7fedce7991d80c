"""What the launcher window tests share: a scratch folder per case, a small
disc image to hand the host, the host's result line among its output and a
raw read of one INI value, a stand-in tool on a PATH of its own, and a
frame log read back."""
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
