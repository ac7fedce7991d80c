#!/usr/bin/env python3
"""Copy a byte range of a file into an image file, optionally padded to a size."""
import argparse
import sys


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--input", required=True)
    p.add_argument("--output", required=True)
    p.add_argument("--offset", type=lambda s: int(s, 0), default=0)
    p.add_argument("--length", type=lambda s: int(s, 0), default=None)
    p.add_argument("--size", type=lambda s: int(s, 0), default=None)
    a = p.parse_args()
    try:
        with open(a.input, "rb") as f:
            data = f.read()
    except OSError as e:
        print(f"image_range: cannot read {a.input}: {e.strerror}", file=sys.stderr)
        return 1
    if a.offset < 0 or a.offset > len(data):
        print(f"image_range: offset {a.offset} lies outside {a.input} ({len(data)} bytes)", file=sys.stderr)
        return 1
    end = len(data) if a.length is None else a.offset + a.length
    if a.length is not None and (a.length < 0 or end > len(data)):
        print(f"image_range: range {a.offset}+{a.length} runs past the end of {a.input} ({len(data)} bytes)",
              file=sys.stderr)
        return 1
    chunk = data[a.offset:end]
    if a.size is not None:
        if len(chunk) > a.size:
            print(f"image_range: {len(chunk)} bytes do not fit an image of {a.size} bytes", file=sys.stderr)
            return 1
        chunk += bytes(a.size - len(chunk))
    with open(a.output, "wb") as f:
        f.write(chunk)
    return 0


if __name__ == "__main__":
    sys.exit(main())
