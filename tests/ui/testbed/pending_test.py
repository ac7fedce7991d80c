#!/usr/bin/env python3
"""The placeholder table against the libraries: every ui_pending_ function of
the launcher UI library has a row, every row names a function that is still
there (ui_pending_<name>, or the interim function of that name), and
`lmtool ui-pending` prints the rows tab-separated."""
import subprocess
import sys
import unittest

LMTOOL = sys.argv.pop(1)
LIBS = sys.argv[1:]
del sys.argv[1:]
SEED = []


def defined_functions(lib):
    out = subprocess.run(["nm", "-C", "--defined-only", lib], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in ("T", "W"):
            names.add(parts[2].split("(")[0])
    return names


class Pending(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = subprocess.run([LMTOOL, "ui-pending"], capture_output=True, text=True, check=True).stdout
        cls.rows = [line.split("\t") for line in out.splitlines()]
        cls.ui = defined_functions(LIBS[0])
        cls.all = set().union(*(defined_functions(lib) for lib in LIBS))

    def test_rows_are_three_texts(self):
        for row in self.rows:
            self.assertEqual(len(row), 3, row)
            self.assertTrue(all(row), row)
        names = [r[0] for r in self.rows]
        self.assertEqual(len(names), len(set(names)), "a name twice")
        for name in SEED:
            self.assertIn(name, names)

    def test_table_and_library_agree(self):
        names = {r[0] for r in self.rows}
        placeholders = {f[len("ui_pending_"):] for f in self.ui if f.startswith("ui_pending_")}
        self.assertEqual(placeholders - names, set(), "ui_pending_ functions without a row")
        for name in names:
            self.assertTrue("ui_pending_" + name in self.all or name in self.all, "row without its function: " + name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
