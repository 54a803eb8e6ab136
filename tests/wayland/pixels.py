"""Reads the Wayland scripts' screenshots (grim PNGs of the whole output, in output pixels).

  pixels.py changed <before.png> <after.png> [x y w h]
      the bounding box "left top right bottom" of the pixels that differ, inside the given
      rectangle when one is given, or "none"
  pixels.py colours <shot.png> x y w h
      how many colours the rectangle shows
  pixels.py tiles <before.png> <after.png> x y w h scale
      the beginner board's tiles (col,row) that differ between the two, one a line; the
      window's content is at x y w h in output pixels, the field 10 units in from its left and
      bottom, 8 x 8 tiles of 24 units
  pixels.py closed <shot.png> x y w h scale
      how many tiles of the board look like its tile (0, 0)
  pixels.py doubled <one.png> <rect at scale 1> <two.png> <rect at scale 2> <top>
      compares the window at scale 2 with the one at scale 1, every pixel doubled: prints the
      number of differing pixels below <top> units (the status row and the board) and in the
      <top> units above (the menu bar, whose text is drawn at the output's resolution)
"""

import sys

from PIL import Image, ImageChops


def load(path):
    return Image.open(path).convert("RGB")


def box(values):
    return tuple(int(v) for v in values)


def changed(before, after, rect=None):
    a, b = load(before), load(after)
    if rect is not None:
        x, y, w, h = rect
        a, b = a.crop((x, y, x + w, y + h)), b.crop((x, y, x + w, y + h))
    bbox = ImageChops.difference(a, b).getbbox()
    if bbox is None:
        return "none"
    left, top, right, bottom = bbox
    if rect is not None:
        left, top, right, bottom = left + rect[0], top + rect[1], right + rect[0], bottom + rect[1]
    return f"{left} {top} {right - 1} {bottom - 1}"


def tile(image, rect, scale, col, row):
    x, y, w, h = rect
    size = 24 * scale
    left = x + 10 * scale + col * size
    top = y + h - (10 + 8 * 24) * scale + row * size
    return image.crop((left, top, left + size, top + size)).tobytes()


def main(argv):
    command = argv[1]
    if command == "changed":
        print(changed(argv[2], argv[3], box(argv[4:8]) if len(argv) >= 8 else None))
    elif command == "colours":
        x, y, w, h = box(argv[3:7])
        colours = load(argv[2]).crop((x, y, x + w, y + h)).getcolors(1 << 24)
        print(len(colours))
    elif command == "tiles":
        a, b = load(argv[2]), load(argv[3])
        rect, scale = box(argv[4:8]), int(argv[8])
        for row in range(8):
            for col in range(8):
                if tile(a, rect, scale, col, row) != tile(b, rect, scale, col, row):
                    print(f"{col},{row}")
    elif command == "closed":
        image, rect, scale = load(argv[2]), box(argv[3:7]), int(argv[7])
        first = tile(image, rect, scale, 0, 0)
        print(sum(tile(image, rect, scale, c, r) == first for c in range(8) for r in range(8)))
    elif command == "doubled":
        one, two = load(argv[2]), load(argv[7])
        x1, y1, w1, h1 = box(argv[3:7])
        x2, y2, w2, h2 = box(argv[8:12])
        top = int(argv[12])
        small = one.crop((x1, y1, x1 + w1, y1 + h1))
        large = two.crop((x2, y2, x2 + w2, y2 + h2))
        doubled = small.resize((2 * w1, 2 * h1), Image.NEAREST)
        if large.size != doubled.size:
            sys.exit(f"the window is {large.size} at scale 2, {doubled.size} doubled")
        difference = ImageChops.difference(large, doubled).convert("L").point(
            lambda v: 255 if v else 0)
        below = difference.crop((0, 2 * top, 2 * w1, 2 * h1)).histogram()[255]
        above = difference.crop((0, 0, 2 * w1, 2 * top)).histogram()[255]
        print(below, above)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
