#!/usr/bin/python3
"""Draws the game's artwork: the built-in sprite set, the about picture, the
application icons and the images of the shipped theme folders.

Flat parts (tile faces, bevels, grid lines, LED backgrounds) are set pixel by
pixel so they stay sharp at 1:1; round and slanted shapes (mines, faces,
digits, pennants) are drawn into a mask at 16x and box-filtered down, then
laid over the flat base in their colour.

Usage: make_artwork.py [repository root]   (default: the parent of tools/)
Needs Pillow (Debian: python3-pil) and the DejaVu or URW fonts; the same versions
give byte-identical files, so a rerun shows only what a change of this file did.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

SS = 16  # supersampling factor of the shape masks

FONT_DIRS = [
	"/usr/share/fonts/truetype/dejavu",
	"/usr/share/fonts/opentype/urw-base35",
]


def FindFont(names):
	for folder in FONT_DIRS:
		for name in names:
			path = os.path.join(folder, name)
			if os.path.exists(path):
				return path
	raise SystemExit("no usable font found: " + ", ".join(names))


DIGIT_FONT = FindFont(["DejaVuSans-Bold.ttf", "NimbusSans-Bold.otf"])
TITLE_FONT = FindFont(["DejaVuSans-Bold.ttf", "NimbusSans-Bold.otf"])
TEXT_FONT = FindFont(["DejaVuSans.ttf", "NimbusSans-Regular.otf"])


# ---------------------------------------------------------------- palettes

CLASSIC = {
	"tile": (192, 192, 192),
	"tileLight": (255, 255, 255),
	"tileLight2": (226, 226, 226),
	"tileDark": (112, 112, 112),
	"tileDark2": (148, 148, 148),
	"open": (189, 189, 189),
	"grid": (123, 123, 123),
	"sunken": (172, 172, 172),
	# The hues players know, each dark enough for 3:1 against the open tile.
	"numbers": [
		(0, 0, 240),      # 1 blue
		(0, 112, 0),      # 2 green
		(200, 0, 0),      # 3 red
		(0, 0, 128),      # 4 navy
		(128, 0, 0),      # 5 maroon
		(0, 108, 108),    # 6 teal
		(0, 0, 0),        # 7 black
		(96, 96, 96),     # 8 grey
	],
	"mine": (16, 16, 16),
	"mineShine": (255, 255, 255),
	"mineShade": (72, 72, 72),
	"hit": (236, 0, 0),
	"cross": (220, 0, 0),
	"flag": (226, 0, 0),
	"flagShade": (150, 0, 0),
	"pole": (0, 0, 0),
	"question": (0, 0, 0),
	"faceYellow": (255, 230, 0),
	"faceShade": (232, 190, 0),
	"faceLine": (0, 0, 0),
	"button": (192, 192, 192),
	"buttonLight": (255, 255, 255),
	"buttonDark": (123, 123, 123),
	"buttonBorder": (96, 96, 96),
	"ledBack": (0, 0, 0),
	"ledOn": (255, 24, 16),
	# Unlit segments only hint at the digit's shape.
	"ledOff": (34, 4, 3),
}

MIDNIGHT = dict(CLASSIC)
MIDNIGHT.update({
	"tile": (46, 66, 118),
	"tileLight": (124, 150, 214),
	"tileLight2": (86, 110, 170),
	"tileDark": (14, 20, 44),
	"tileDark2": (28, 40, 78),
	"open": (22, 30, 56),
	"grid": (10, 14, 30),
	"sunken": (17, 24, 46),
	"closedGrid": True,
	# The classic order on a dark board: the dark numbers (4, 5, 7) turn light enough
	# to read, keeping their hue; 7 takes the board's pale ink in place of black.
	"numbers": [
		(84, 168, 255),   # 1 blue
		(102, 214, 118),  # 2 green
		(255, 104, 96),   # 3 red
		(168, 140, 255),  # 4 indigo
		(212, 62, 76),    # 5 deep red
		(64, 212, 212),   # 6 cyan
		(236, 236, 244),  # 7 pale ink
		(150, 160, 184),  # 8 grey
	],
	"mine": (178, 190, 216),
	"mineShine": (255, 255, 255),
	"mineShade": (112, 122, 152),
	"hit": (168, 24, 48),
	"cross": (255, 80, 80),
	"flag": (255, 196, 40),
	"flagShade": (196, 132, 0),
	"pole": (230, 232, 240),
	"question": (214, 222, 238),
	"faceYellow": (255, 222, 60),
	"faceShade": (206, 160, 20),
	"faceLine": (10, 14, 30),
	"button": (46, 66, 118),
	"buttonLight": (124, 150, 214),
	"buttonDark": (14, 20, 44),
	"buttonBorder": (8, 10, 24),
	"ledBack": (2, 6, 14),
	"ledOn": (70, 210, 255),
	"ledOff": (6, 24, 38),
})

LARGE = dict(CLASSIC)
LARGE.update({
	"tile": (198, 196, 190),
	"tileLight": (255, 255, 252),
	"tileLight2": (232, 230, 224),
	"tileDark": (110, 108, 102),
	"tileDark2": (150, 148, 142),
	"open": (204, 202, 196),
	"grid": (132, 130, 124),
	"sunken": (186, 184, 178),
	"button": (198, 196, 190),
	"buttonLight": (255, 255, 252),
	"buttonDark": (120, 118, 112),
	"buttonBorder": (92, 90, 86),
	"ledOn": (255, 150, 0),
	"ledOff": (30, 17, 2),
	"ledBack": (8, 4, 0),
})


# ---------------------------------------------------------------- helpers

def Blend(base, color, alpha):
	return tuple(int(round(b + (c - b) * alpha)) for b, c in zip(base, color))


class Sprite:
	"""An RGB image with pixel-exact fills and supersampled shape overlays."""

	def __init__(self, width, height, color=(0, 0, 0)):
		self.w = width
		self.h = height
		self.img = Image.new("RGB", (width, height), color)
		self.px = self.img.load()

	def Fill(self, x0, y0, x1, y1, color):
		"""Fills the pixels from (x0, y0) to (x1, y1), both inclusive."""
		for y in range(max(0, y0), min(self.h - 1, y1) + 1):
			for x in range(max(0, x0), min(self.w - 1, x1) + 1):
				self.px[x, y] = color

	def Set(self, x, y, color):
		if 0 <= x < self.w and 0 <= y < self.h:
			self.px[x, y] = color

	def Shape(self, color, draw, sharpen=0.0):
		"""Lays color over the image through a mask drawn by draw(d, s), where
		s scales pixel coordinates to mask coordinates."""
		mask = Image.new("L", (self.w * SS, self.h * SS), 0)
		draw(ImageDraw.Draw(mask), float(SS))
		self.Mask(color, mask.resize((self.w, self.h), Image.BOX), sharpen)

	def Mask(self, color, small, sharpen=0.0, ox=0, oy=0):
		mp = small.load()
		for y in range(small.size[1]):
			for x in range(small.size[0]):
				a = mp[x, y] / 255.0
				if sharpen > 0.0:
					a = min(1.0, max(0.0, (a - sharpen) / (1.0 - 2.0 * sharpen)))
				if a <= 0.0:
					continue
				tx, ty = x + ox, y + oy
				if 0 <= tx < self.w and 0 <= ty < self.h:
					self.px[tx, ty] = Blend(self.px[tx, ty], color, a)

	def Copy(self):
		other = Sprite(self.w, self.h)
		other.img = self.img.copy()
		other.px = other.img.load()
		return other


def Ellipse(cx, cy, rx, ry):
	def draw(d, s):
		d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s - 1, (cy + ry) * s - 1], fill=255)
	return draw


def Polygon(points):
	def draw(d, s):
		d.polygon([(x * s, y * s) for x, y in points], fill=255)
	return draw


def ThickLine(x0, y0, x1, y1, width):
	"""A straight stroke with square ends, as a polygon."""
	dx, dy = x1 - x0, y1 - y0
	length = (dx * dx + dy * dy) ** 0.5
	nx, ny = -dy / length * width / 2.0, dx / length * width / 2.0
	return Polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def Arc(cx, cy, rx, ry, start, end, width):
	def draw(d, s):
		d.arc([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], start, end,
			fill=255, width=int(round(width * s)))
	return draw


def GlyphMask(text, fontPath, height, bolder=0.0):
	"""The glyphs of text as a mask exactly height pixels tall, keeping their
	proportions; the outline is cut at the ink's own bounds so the top and
	bottom edges land on pixel boundaries."""
	font = ImageFont.truetype(fontPath, 40 * SS)
	box = font.getbbox(text)
	big = Image.new("L", (box[2] - box[0] + 8 * SS, box[3] - box[1] + 8 * SS), 0)
	stroke = int(round(bolder * 40 * SS))
	ImageDraw.Draw(big).text((4 * SS - box[0], 4 * SS - box[1]), text, font=font, fill=255,
		stroke_width=stroke, stroke_fill=255)
	ink = big.getbbox()
	big = big.crop(ink)
	width = max(1, int(round(big.size[0] * height / big.size[1])))
	return big.resize((width, height), Image.LANCZOS if height > 40 else Image.BOX)


# ---------------------------------------------------------------- tiles

def Bevel(sprite, x0, y0, x1, y1, depth, light, light2, dark, dark2):
	"""A raised edge: light on top and left, dark on bottom and right, the
	outermost line in the stronger colour. Where the bands meet (top-right and
	bottom-left corners) the split runs along the diagonal, the dark side
	taking the pixels on it."""
	half = ((x1 - x0) + (y1 - y0)) / 2.0
	for y in range(y0, y1 + 1):
		for x in range(x0, x1 + 1):
			lit = min(y - y0, x - x0)
			shaded = min(y1 - y, x1 - x)
			ring = min(lit, shaded)
			if ring >= depth:
				continue
			if lit < shaded:
				isLight = True
			elif shaded < lit:
				isLight = False
			else:
				isLight = (x - x0) + (y - y0) < half
			if isLight:
				color = light if ring == 0 else light2
			else:
				color = dark if ring == 0 else dark2
			sprite.Set(x, y, color)


def ClosedTile(p, t):
	s = Sprite(t, t, p["tile"])
	depth = max(2, int(round(t / 8.0)))
	if p.get("closedGrid"):
		# The open tiles' grid line runs on over the closed ones, so the board keeps a
		# dark rim wherever it meets the window.
		s.Fill(0, 0, t - 1, 0, p["grid"])
		s.Fill(0, 0, 0, t - 1, p["grid"])
		Bevel(s, 1, 1, t - 1, t - 1, depth, p["tileLight"], p["tileLight2"], p["tileDark"], p["tileDark2"])
	else:
		Bevel(s, 0, 0, t - 1, t - 1, depth, p["tileLight"], p["tileLight2"], p["tileDark"], p["tileDark2"])
	return s


def OpenTile(p, t, fill=None):
	s = Sprite(t, t, fill or p["open"])
	s.Fill(0, 0, t - 1, 0, p["grid"])
	s.Fill(0, 0, 0, t - 1, p["grid"])
	return s


def DownTile(p, t):
	s = OpenTile(p, t)
	# A soft inner shadow under the grid line reads as a pressed-in tile.
	s.Fill(1, 1, t - 1, 1, p["sunken"])
	s.Fill(1, 1, 1, t - 1, p["sunken"])
	return s


def CenteredGlyph(s, text, color, height, cx, cy, sharpen=0.12, bolder=0.0):
	mask = GlyphMask(text, DIGIT_FONT, height, bolder)
	ox = int(round(cx - mask.size[0] / 2.0))
	oy = int(round(cy - height / 2.0))
	s.Mask(color, mask, sharpen, ox, oy)


def NumberTile(p, t, n):
	s = OpenTile(p, t)
	height = int(round(t * 0.58))
	# The open area starts after the grid line.
	CenteredGlyph(s, str(n), p["numbers"][n - 1], height, (t + 1) / 2.0, (t + 1) / 2.0)
	return s


def DrawMine(s, p, t):
	c = float(t // 2)
	spike = 2.0 if t < 28 else 3.0
	if spike % 2 == 1:
		c += 0.5
	r = t * 0.27
	reach = t * 0.40
	diag = t * 0.30 / 1.41421356
	body = p["mine"]
	s.Shape(body, ThickLine(c - reach, c, c + reach, c, spike))
	s.Shape(body, ThickLine(c, c - reach, c, c + reach, spike))
	s.Shape(body, ThickLine(c - diag, c - diag, c + diag, c + diag, spike * 0.9))
	s.Shape(body, ThickLine(c - diag, c + diag, c + diag, c - diag, spike * 0.9))
	s.Shape(body, Ellipse(c, c, r, r))
	hl = max(2, int(round(t / 10.0)))
	hx = int(round(c - r * 0.45 - hl / 2.0))
	s.Fill(hx, hx, hx + hl - 1, hx + hl - 1, p["mineShine"])


def MineTile(p, t):
	s = OpenTile(p, t)
	DrawMine(s, p, t)
	return s


def HitTile(p, t):
	s = OpenTile(p, t, p["hit"])
	DrawMine(s, p, t)
	return s


def NotMineTile(p, t):
	s = MineTile(p, t)
	lo, hi = t * 0.22, t * 0.80
	w = max(2.0, t / 10.0)
	s.Shape(p["cross"], ThickLine(lo, lo, hi, hi, w))
	s.Shape(p["cross"], ThickLine(lo, hi, hi, lo, w))
	return s


def FlagTile(p, t):
	s = ClosedTile(p, t)
	u = t / 24.0
	poleW = max(2, int(round(2 * u)))
	poleX = int(round(13 * u))
	top = int(round(4 * u))
	baseY = int(round(17 * u))
	# Pennant: points left from the top of the pole.
	s.Shape(p["flag"], Polygon([(poleX, top), (poleX, top + 7.0 * u), (poleX - 7.5 * u, top + 3.5 * u)]))
	s.Shape(p["flagShade"], Polygon([(poleX, top + 3.5 * u), (poleX, top + 7.0 * u), (poleX - 3.8 * u, top + 5.25 * u)]))
	s.Fill(poleX, top, poleX + poleW - 1, baseY, p["pole"])
	# A stepped base: a narrow foot on a wider plinth.
	foot = int(round(3 * u))
	s.Fill(poleX - foot, baseY - int(round(u)), poleX + poleW - 1 + foot, baseY, p["pole"])
	plinth = int(round(6 * u))
	s.Fill(poleX - plinth, baseY + 1, poleX + poleW - 1 + plinth, baseY + max(2, int(round(2 * u))), p["pole"])
	return s


def QuestionTile(p, t):
	"""A question mark drawn from shapes, so the dot stays apart from the hook
	at 24 pixels, where a font's gap closes."""
	s = ClosedTile(p, t)
	u = t / 24.0
	color = p["question"]
	w = 3.0 * u
	cx, cy = 12.5 * u, 8.4 * u
	r = 4.6 * u
	s.Shape(color, Arc(cx, cy, r, r, 175, 405, w))
	# The stem drops from the end of the hook to above the dot.
	x0 = int(round(cx - w / 2.0))
	x1 = x0 + int(round(w)) - 1
	stemTop = int(round(cy + r * 0.55))
	stemBottom = int(round(14.6 * u))
	s.Shape(color, Polygon([(cx + r * 0.72, cy + r * 0.50), (cx + r * 0.20, cy + r * 0.95),
		(x0, stemTop + 1.0 * u), (x0, stemTop), (x1 + 1, stemTop - 0.2 * u), (cx + r * 0.95, cy + r * 0.05)]))
	s.Fill(x0, stemTop, x1, stemBottom, color)
	dotTop = stemBottom + int(round(2 * u)) + 1
	s.Fill(x0, dotTop, x1, dotTop + int(round(w)) - 1, color)
	return s


# ---------------------------------------------------------------- faces

def Button(p, f, pressed):
	s = Sprite(f, f, p["button"])
	s.Fill(0, 0, f - 1, 0, p["buttonBorder"])
	s.Fill(0, 0, 0, f - 1, p["buttonBorder"])
	s.Fill(0, f - 1, f - 1, f - 1, p["buttonBorder"])
	s.Fill(f - 1, 0, f - 1, f - 1, p["buttonBorder"])
	depth = max(2, int(round(f / 12.0)))
	if pressed:
		# Sunken: a single shadow line on the top and left, the face flat.
		s.Fill(1, 1, f - 2, 1, p["buttonDark"])
		s.Fill(1, 1, 1, f - 2, p["buttonDark"])
	else:
		Bevel(s, 1, 1, f - 2, f - 2, depth, p["buttonLight"], p["buttonLight"], p["buttonDark"], p["buttonDark"])
	return s


def Face(p, f, mood, pressed):
	s = Button(p, f, pressed)
	u = f / 24.0
	off = u if pressed else 0.0
	c = f / 2.0 + off
	r = 8.0 * u
	line = p["faceLine"]
	s.Shape(line, Ellipse(c, c, r, r))
	s.Shape(p["faceShade"], Ellipse(c, c, r - 1.0 * u, r - 1.0 * u))
	s.Shape(p["faceYellow"], Ellipse(c - 0.3 * u, c - 0.4 * u, r - 1.4 * u, r - 1.4 * u))
	ex = 3.0 * u
	ey = c - 2.2 * u
	if mood == "win":
		# Sunglasses: two dark lenses joined by a bridge, arms to the rim.
		s.Shape(line, Polygon([(c - 6.6 * u, ey - 1.6 * u), (c + 6.6 * u, ey - 1.6 * u),
			(c + 6.6 * u, ey - 0.6 * u), (c - 6.6 * u, ey - 0.6 * u)]))
		for side in (-1, 1):
			s.Shape(line, Polygon([(c + side * 0.8 * u, ey - 1.6 * u), (c + side * 5.2 * u, ey - 1.6 * u),
				(c + side * 4.6 * u, ey + 1.8 * u), (c + side * 1.6 * u, ey + 1.8 * u)]))
		s.Shape((255, 255, 255), Polygon([(c - 4.6 * u, ey - 0.9 * u), (c - 3.4 * u, ey - 0.9 * u), (c - 3.8 * u, ey + 0.2 * u)]))
		s.Shape(line, Arc(c, c + 0.6 * u, 4.6 * u, 4.0 * u, 25, 155, 1.3 * u))
	elif mood == "lose":
		# Crossed-out eyes set pixel by pixel: drawn smooth they blur into blobs.
		box = max(4, int(round(4 * u)))
		left = int(round(7 * u + off))
		top = int(round(ey - box / 2.0))
		right = int(round(f - 7 * u - box + off))
		for x0 in (left, right):
			for k in range(box):
				s.Set(x0 + k, top + k, line)
				s.Set(x0 + box - 1 - k, top + k, line)
		s.Shape(line, Arc(c, c + 6.9 * u, 4.4 * u, 3.6 * u, 218, 322, 1.25 * u))
	elif mood == "worry":
		for side in (-1, 1):
			s.Shape(line, Ellipse(c + side * ex, ey, 1.1 * u, 1.5 * u))
		s.Shape(line, Ellipse(c, c + 3.8 * u, 2.2 * u, 2.5 * u))
		s.Shape(p["faceShade"], Ellipse(c, c + 3.8 * u, 1.0 * u, 1.3 * u))
	else:
		for side in (-1, 1):
			s.Shape(line, Ellipse(c + side * ex, ey, 1.1 * u, 1.5 * u))
		s.Shape(line, Arc(c, c + 0.4 * u, 4.8 * u, 4.4 * u, 30, 150, 1.3 * u))
	return s


# ---------------------------------------------------------------- LED digits

SEGMENTS = {
	0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
	5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def LedGeometry(w, h):
	"""The lit box of a w x h digit cell and its stroke. The counter draws its digits
	w - 1 pixels apart, so the rightmost column of a cell is hidden by the next digit:
	the box keeps two dark columns on the left and leaves the last two (one of them
	hidden) dark, which puts three dark columns between neighbouring digits."""
	t = max(2, int(round(h * 2.0 / 23.0)))
	return 2, w - 3, 1, h - 2, t


def LedSegments(w, h):
	"""The pixels of the seven segments, set one by one so each edge is sharp at 1:1.
	Every segment narrows by a pixel a row towards its joints, so neighbouring
	segments are split by a dark diagonal; the middle joints are left open."""
	x0, x1, y0, y1, t = LedGeometry(w, h)
	mid = (y0 + y1 + 1 - t) // 2
	centre = mid + (t - 1) / 2.0
	seg = {name: set() for name in "abcdefg"}
	for i in range(t):
		for x in range(x0 + 1 + i, x1 - i):
			seg["a"].add((x, y0 + i))
			seg["d"].add((x, y1 - i))
		upperEnd = int(centre - i) if t % 2 else int(centre - 0.5 - i)
		lowerStart = int(centre + 1 + i + 0.999) if t % 2 else int(centre + 1.5 + i)
		for y in range(y0 + 1 + i, upperEnd):
			seg["f"].add((x0 + i, y))
			seg["b"].add((x1 - i, y))
		for y in range(lowerStart, y1 - i):
			seg["e"].add((x0 + i, y))
			seg["c"].add((x1 - i, y))
		# The middle bar: a hexagon for odd strokes, a plain bar for even ones.
		inset = int(t // 2 + 1 + abs(i - (t - 1) / 2.0)) if t % 2 else t
		for x in range(x0 + inset, x1 - inset + 1):
			seg["g"].add((x, mid + i))
	return seg


def LedDigit(p, w, h, d):
	s = Sprite(w, h, p["ledBack"])
	for name, pixels in LedSegments(w, h).items():
		color = p["ledOn"] if name in SEGMENTS[d] else p["ledOff"]
		for x, y in pixels:
			s.Set(x, y, color)
	return s


# ---------------------------------------------------------------- sets

def SpriteSet(p, t, f, lw, lh):
	images = {
		"unmarked.png": ClosedTile(p, t),
		"down.png": DownTile(p, t),
		"tilebase.png": OpenTile(p, t),
		"hit.png": HitTile(p, t),
		"mine.png": MineTile(p, t),
		"notmine.png": NotMineTile(p, t),
		"flag.png": FlagTile(p, t),
		"question.png": QuestionTile(p, t),
		"smileybase.png": Face(p, f, "smile", False),
		"smileybasedown.png": Face(p, f, "smile", True),
		"smiley-win.png": Face(p, f, "win", False),
		"smiley-windown.png": Face(p, f, "win", True),
		"smiley-lose.png": Face(p, f, "lose", False),
		"smiley-losedown.png": Face(p, f, "lose", True),
		"smiley-worry.png": Face(p, f, "worry", False),
	}
	for n in range(1, 9):
		images["mine%d.png" % n] = NumberTile(p, t, n)
	for d in range(10):
		images["led%d.png" % d] = LedDigit(p, lw, lh, d)
	return images


def ToPalette(img):
	"""An 8-bit palette copy of img: exact when its colours fit in 256."""
	colors = sorted(set(img.getdata()))
	if len(colors) > 256:
		return img.quantize(colors=256, method=Image.MEDIANCUT, dither=Image.NONE)
	index = {c: i for i, c in enumerate(colors)}
	out = Image.new("P", img.size)
	flat = []
	for c in colors:
		flat.extend(c)
	out.putpalette(flat + [0] * (768 - len(flat)))
	out.putdata([index[c] for c in img.getdata()])
	return out


def SaveSet(images, folder):
	os.makedirs(folder, exist_ok=True)
	for name, sprite in images.items():
		path = os.path.join(folder, name)
		if name == "unmarked.png":
			sprite.img.save(path, optimize=True)
		else:
			# bits=8 keeps every palette image at 8 bits per pixel.
			ToPalette(sprite.img).save(path, optimize=False, bits=8)


# ---------------------------------------------------------------- about picture and icons

def Gradient(w, h, top, bottom):
	img = Image.new("RGB", (w, h))
	px = img.load()
	for y in range(h):
		color = Blend(top, bottom, y / float(h - 1))
		for x in range(w):
			px[x, y] = color
	return img


def AboutPicture(images, path):
	w, h = 400, 300
	# Light enough at the top right for the version line, drawn there in black.
	img = Gradient(w, h, (226, 233, 245), (148, 168, 206))
	s = Sprite(w, h)
	s.img = img
	s.px = img.load()
	# The board motif: a small field of tiles, scaled up without smoothing.
	layout = [
		["tilebase.png", "mine1.png", "unmarked.png", "unmarked.png", "flag.png"],
		["mine1.png", "mine2.png", "unmarked.png", "question.png", "unmarked.png"],
		["tilebase.png", "mine3.png", "mine.png", "mine2.png", "unmarked.png"],
	]
	scale = 2
	tile = 24 * scale
	cols, rows = len(layout[0]), len(layout)
	ox, oy = (w - tile * cols) // 2, 128
	# A soft drop shadow, then a dark frame around the field.
	for spread, alpha in ((6, 0.10), (4, 0.14), (2, 0.20)):
		for y in range(oy - spread + 4, oy + tile * rows + spread + 4):
			for x in range(ox - spread + 4, ox + tile * cols + spread + 4):
				if 0 <= x < w and 0 <= y < h:
					s.px[x, y] = Blend(s.px[x, y], (20, 28, 52), alpha)
	s.Fill(ox - 3, oy - 3, ox + tile * cols + 2, oy + tile * rows + 2, (64, 64, 64))
	s.Fill(ox - 2, oy - 2, ox + tile * cols + 1, oy + tile * rows + 1, (128, 128, 128))
	for row, names in enumerate(layout):
		for col, name in enumerate(names):
			big = images[name].img.resize((tile, tile), Image.NEAREST)
			img.paste(big, (ox + col * tile, oy + row * tile))
	# The name in large clean type, below the room kept for the version line.
	title = GlyphMask("Talvane", TITLE_FONT, 56)
	tx = (w - title.size[0]) // 2
	s.Mask((120, 136, 170), title, 0.0, tx + 2, 36 + 3)
	s.Mask((22, 34, 74), title, 0.0, tx, 36)
	sub = GlyphMask("clear the field, mind the mines", TEXT_FONT, 12)
	s.Mask((40, 54, 96), sub, 0.0, (w - sub.size[0]) // 2, 104)
	img.save(path, "JPEG", quality=95, subsampling=0)


def Icon(size, path):
	s = Sprite(size, size, (0, 0, 0))
	img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
	# A rounded tile with the mine on it, drawn as one supersampled picture.
	big = size * 4
	layer = Image.new("RGBA", (big, big), (0, 0, 0, 0))
	d = ImageDraw.Draw(layer)
	m = big * 0.06
	d.rounded_rectangle([m, m, big - m, big - m], radius=big * 0.16, fill=(150, 150, 150, 255))
	d.rounded_rectangle([m, m, big - m - big * 0.04, big - m - big * 0.04], radius=big * 0.15, fill=(255, 255, 255, 255))
	d.rounded_rectangle([m + big * 0.04, m + big * 0.04, big - m - big * 0.04, big - m - big * 0.04],
		radius=big * 0.13, fill=(196, 196, 196, 255))
	c = big / 2.0
	r = big * 0.22
	for a, b in (((c - big * 0.34, c), (c + big * 0.34, c)), ((c, c - big * 0.34), (c, c + big * 0.34))):
		d.line([a, b], fill=(16, 16, 16, 255), width=int(big * 0.08))
	k = big * 0.23
	d.line([(c - k, c - k), (c + k, c + k)], fill=(16, 16, 16, 255), width=int(big * 0.07))
	d.line([(c - k, c + k), (c + k, c - k)], fill=(16, 16, 16, 255), width=int(big * 0.07))
	d.ellipse([c - r, c - r, c + r, c + r], fill=(16, 16, 16, 255))
	hr = big * 0.05
	hc = c - r * 0.42
	d.ellipse([hc - hr, hc - hr, hc + hr, hc + hr], fill=(255, 255, 255, 255))
	img = layer.resize((size, size), Image.LANCZOS)
	del s
	img.save(path, optimize=True)


# ---------------------------------------------------------------- main

def main():
	root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
	resources = os.path.join(root, "resources")
	builtIn = SpriteSet(CLASSIC, 24, 24, 13, 23)
	SaveSet(builtIn, resources)
	AboutPicture(builtIn, os.path.join(resources, "AboutTalvane.jpg"))
	icons = os.path.join(resources, "icons")
	os.makedirs(icons, exist_ok=True)
	for size in (48, 128, 256):
		Icon(size, os.path.join(icons, "talvane-%d.png" % size))
	themes = os.path.join(root, "themes")
	SaveSet(SpriteSet(MIDNIGHT, 24, 24, 13, 23), os.path.join(themes, "Midnight"))
	SaveSet(SpriteSet(LARGE, 32, 32, 18, 32), os.path.join(themes, "Large"))


if __name__ == "__main__":
	main()
