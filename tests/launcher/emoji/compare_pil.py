#!/usr/bin/python3
"""Compares an emoji PNG with Pillow's rendering of the same text.

Pillow lays the text out with raqm and draws the font's embedded colour
bitmaps at the strike's 109 px, whose line is 128 px high. For a height of
128 / k the reference is that picture averaged over k x k boxes. Pillow's
colours come out multiplied by alpha, so colours are compared as
colour x alpha / 255.

usage: compare_pil.py FONT TEXT_FILE PNG HEIGHT
Prints the largest alpha and colour differences; exits 1 when a size differs.
"""
import sys

from PIL import Image, ImageDraw, ImageFont

font_path, text_path, png_path, height = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
text = open(text_path, "rb").read().decode("utf-8")
ours = Image.open(png_path).convert("RGBA")
k = 128 // height
font = ImageFont.truetype(font_path, 109, layout_engine=ImageFont.Layout.RAQM)
ref = Image.new("RGBA", (ours.width * k, 128), (0, 0, 0, 0))
ImageDraw.Draw(ref).text((0, 0), text, font=font, embedded_color=True)
if ours.height != height:
    print("height", ours.height)
    sys.exit(1)
ref_px = ref.load()
our_px = ours.load()
worst_alpha = worst_colour = 0.0
for y in range(ours.height):
    for x in range(ours.width):
        sums = [0.0] * 4
        for yy in range(y * k, y * k + k):
            for xx in range(x * k, x * k + k):
                p = ref_px[xx, yy]
                for c in range(4):
                    sums[c] += p[c]
        want = [s / (k * k) for s in sums]
        got = our_px[x, y]
        worst_alpha = max(worst_alpha, abs(want[3] - got[3]))
        for c in range(3):
            worst_colour = max(worst_colour, abs(want[c] - got[c] * got[3] / 255.0))
print("%.3f %.3f" % (worst_alpha, worst_colour))
