#!/usr/bin/python3
"""Synthesises the sounds of the shipped themes with sox, as Ogg Vorbis files:
click.ogg (a soft tick), win.ogg (a rising arpeggio) and lose.ogg (a falling
tone over a low thud), one set per theme folder.

Usage: make_sounds.py [repository root]   (default: the parent of tools/)
"""

import os
import shutil
import subprocess
import sys
import tempfile

RATE = "44100"


def Sox(*args):
	# -R: seeded noise and dither, so the same sounds come out every run.
	subprocess.run(["sox", "-R"] + [str(a) for a in args], check=True)


def Tone(path, seconds, voice, frequency, fadeOut, volume=1.0, overtone=False):
	"""One note; with overtone a quieter octave above is mixed in, which gives
	a bell-like ring instead of a bare sine."""
	args = ["-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", seconds, voice, frequency]
	if overtone:
		args += ["synth", seconds, "sine", "mix", float(frequency) * 2.0, "vol", "0.5"]
	Sox(*(args + ["fade", "h", "0.004", seconds, fadeOut, "vol", volume]))


def Click(out, tmp, voice, sweep):
	tick = os.path.join(tmp, "tick.wav")
	body = os.path.join(tmp, "body.wav")
	Sox("-n", "-r", RATE, "-c", "1", "-b", "16", tick, "synth", "0.006", "pinknoise",
		"fade", "q", "0.001", "0.006", "0.005", "vol", "0.25")
	Tone(body, 0.04, voice, sweep, 0.036, 0.7)
	Sox("-m", tick, body, out, "highpass", "300", "gain", "-n", "-6")


def Win(out, tmp, voice, notes):
	parts = []
	for i, note in enumerate(notes):
		last = i == len(notes) - 1
		part = os.path.join(tmp, "note%d.wav" % i)
		Tone(part, 0.26 if last else 0.11, voice, note, 0.22 if last else 0.06, overtone=True)
		parts.append(part)
	Sox(*(parts + [out, "gain", "-8", "reverb", "25", "50", "60", "gain", "-n", "-4"]))


def Lose(out, tmp, voice, fall):
	tone = os.path.join(tmp, "fall.wav")
	thud = os.path.join(tmp, "thud.wav")
	Tone(tone, 0.6, voice, fall, 0.35, 0.8)
	Sox("-n", "-r", RATE, "-c", "1", "-b", "16", thud, "synth", "0.6", "sine", "75-38",
		"fade", "q", "0.003", "0.6", "0.45", "vol", "0.9")
	Sox("-m", tone, thud, out, "lowpass", "3000", "gain", "-n", "-4")


THEMES = {
	"Default": {"voice": "sine", "click": "1500-700", "notes": [523.25, 659.26, 783.99, 1046.50],
		"fall": "440-110"},
	"Midnight": {"voice": "sine", "click": "900-420", "notes": [440.00, 523.25, 659.26, 880.00],
		"fall": "330-82"},
	"Large": {"voice": "triangle", "click": "1200-520", "notes": [392.00, 493.88, 587.33, 783.99],
		"fall": "392-98"},
}


def main():
	if shutil.which("sox") is None:
		raise SystemExit("sox is needed")
	root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
	for name, style in THEMES.items():
		folder = os.path.join(root, "themes", name)
		os.makedirs(folder, exist_ok=True)
		with tempfile.TemporaryDirectory() as tmp:
			Click(os.path.join(folder, "click.ogg"), tmp, style["voice"], style["click"])
			Win(os.path.join(folder, "win.ogg"), tmp, style["voice"], style["notes"])
			Lose(os.path.join(folder, "lose.ogg"), tmp, style["voice"], style["fall"])


if __name__ == "__main__":
	main()
