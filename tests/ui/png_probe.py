#!/usr/bin/python3
"""Box checks on window shots, for window tests (PIL).

As a module: open_rgb(path), box_pixels(image, box), near(pixel, rgb, tol),
fraction_near(image, box, rgb, tol), find_near(image, rgb, tol, box),
saturated_fraction(image, box, saturation, value). A box is (x, y, w, h)
in pixels, clipped to the image.

As a command:
  png_probe.py FILE [--size WxH] [--near R,G,B] [--tol N] [--box X,Y,W,H] [--min F]
checks the size and that at least the fraction F (default 1) of the box's
pixels lie within N (default 1) of the colour on every channel; exits 0 when
every check holds, 1 otherwise, printing what failed."""
import argparse
import colorsys
import sys

from PIL import Image


def open_rgb(path):
    image = Image.open(path)
    image.load()
    return image.convert("RGB")


def _clip(image, box):
    if box is None:
        return 0, 0, image.width, image.height
    x, y, w, h = (int(round(v)) for v in box)
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(image.width, x + w), min(image.height, y + h)
    return x0, y0, max(x0, x1), max(y0, y1)


def box_pixels(image, box=None):
    """The pixels of the box, row by row."""
    x0, y0, x1, y1 = _clip(image, box)
    return list(image.crop((x0, y0, x1, y1)).getdata()) if x1 > x0 and y1 > y0 else []


def near(pixel, rgb, tol=1):
    return all(abs(int(a) - int(b)) <= tol for a, b in zip(pixel, rgb))


def fraction_near(image, rgb, tol=1, box=None):
    pixels = box_pixels(image, box)
    return sum(1 for p in pixels if near(p, rgb, tol)) / len(pixels) if pixels else 0.0


def find_near(image, rgb, tol=1, box=None):
    """The first (x, y) in the box whose pixel is near the colour, or None."""
    x0, y0, x1, y1 = _clip(image, box)
    px = image.load()
    for y in range(y0, y1):
        for x in range(x0, x1):
            if near(px[x, y], rgb, tol):
                return x, y
    return None


def saturated_fraction(image, box=None, saturation=0.5, value=0.3):
    """The share of the box's pixels above both HSV thresholds."""
    pixels = box_pixels(image, box)
    if not pixels:
        return 0.0
    hits = 0
    for r, g, b in pixels:
        _, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)
        hits += s > saturation and v > value
    return hits / len(pixels)


def _numbers(text, count, kind=int):
    parts = text.replace("x", ",").split(",")
    if len(parts) != count:
        raise argparse.ArgumentTypeError("expected %d numbers: %s" % (count, text))
    return tuple(kind(p) for p in parts)


def main(argv):
    parser = argparse.ArgumentParser(description="Box checks on a PNG")
    parser.add_argument("file")
    parser.add_argument("--size", type=lambda t: _numbers(t, 2))
    parser.add_argument("--near", type=lambda t: _numbers(t, 3))
    parser.add_argument("--tol", type=int, default=1)
    parser.add_argument("--box", type=lambda t: _numbers(t, 4, float))
    parser.add_argument("--min", type=float, default=1.0)
    args = parser.parse_args(argv)
    image = open_rgb(args.file)
    failed = []
    if args.size and (image.width, image.height) != args.size:
        failed.append("size %dx%d, expected %dx%d" % (image.width, image.height, *args.size))
    if args.near:
        got = fraction_near(image, args.near, args.tol, args.box)
        if got < args.min:
            failed.append("%.4f of the box near %s, expected at least %.4f" % (got, args.near, args.min))
    for f in failed:
        print("png_probe: " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
