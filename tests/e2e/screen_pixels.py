"""What a screenshot shows where, for the end-to-end tests that click the window: the program's
windows as X sees them, and the filled rectangles and runs of a colour in a capture, so that a test
can find a button by its look rather than by coordinates that depend on fonts and wrapping; and the
steps that the tests of the pages share."""

import os
import subprocess
import unittest

from e2e_support import OUT, SERVICE_JOURNAL, image_facts, read_json_lines, wait_until


def xdotool(display, *args):
    """Runs xdotool on the display; its output. Fails, with what it said, when it does."""
    done = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), capture_output=True,
                          text=True, timeout=30)
    if done.returncode != 0:
        raise AssertionError(f"xdotool {' '.join(args)}: {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


def windows_of(display, pid):
    """The visible windows of the process: [(id, x, y, width, height)]."""
    found = []
    try:
        ids = xdotool(display, "search", "--onlyvisible", "--pid", str(pid)).split()
    except AssertionError:
        return found  # none yet
    for window in ids:
        facts = dict(line.split("=", 1) for line in xdotool(display, "getwindowgeometry", "--shell", window).split())
        found.append((window, int(facts["X"]), int(facts["Y"]), int(facts["WIDTH"]), int(facts["HEIGHT"])))
    return found


def click(display, x, y):
    """A click at the point; then the pointer leaves for the screen's corner, so that what was
    clicked is drawn in its colours at rest again (a hovered button looks another colour)."""
    xdotool(display, "mousemove", "--sync", str(x), str(y), "click", "1")
    xdotool(display, "mousemove", "--sync", "0", "799")


class Capture:
    """The pixels of a screenshot (PNG), read through ImageMagick."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                              text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True).stdout

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def matches(self, x, y, colour, tolerance):
        return all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour))

    def filled_rectangles(self, colour, area, min_width, tolerance=8, gap=24):
        """The rectangles in area (x, y, width, height) whose rows hold runs of the colour at least
        min_width long, as (x, y, width, height), top to bottom: the look of a filled button. Rows
        that a text crosses hold shorter runs: runs of the same span up to `gap` rows apart count as
        one rectangle."""
        ax, ay, aw, ah = area
        boxes = []
        for y in range(max(ay, 0), min(ay + ah, self.height)):
            x = max(ax, 0)
            end = min(ax + aw, self.width)
            while x < end:
                if not self.matches(x, y, colour, tolerance):
                    x += 1
                    continue
                start = x
                while x < end and self.matches(x, y, colour, tolerance):
                    x += 1
                if x - start < min_width:
                    continue
                for box in boxes:
                    if (box[1] + box[3] >= y - gap and abs(box[0] - start) <= 2
                            and abs(box[0] + box[2] - x) <= 2):
                        box[2] = max(box[0] + box[2], x) - min(box[0], start)
                        box[0] = min(box[0], start)
                        box[3] = y - box[1] + 1
                        break
                else:
                    boxes.append([start, y, x - start, 1])
        return [tuple(box) for box in boxes]

    def colour_rows(self, colour, area, tolerance=24):
        """The bands of rows in area that hold the colour, as (top, bottom, left, right), top to
        bottom: the lines of a text drawn in that colour."""
        ax, ay, aw, ah = area
        bands = []
        for y in range(max(ay, 0), min(ay + ah, self.height)):
            xs = [x for x in range(max(ax, 0), min(ax + aw, self.width)) if self.matches(x, y, colour, tolerance)]
            if not xs:
                continue
            if bands and bands[-1][1] >= y - 2:
                top, _, left, right = bands[-1]
                bands[-1] = (top, y, min(left, xs[0]), max(right, xs[-1]))
            else:
                bands.append((y, y, xs[0], xs[-1]))
        return bands


def centre(box):
    x, y, width, height = box
    return x + width // 2, y + height // 2


class PageTest(unittest.TestCase):
    """A test that clicks through the pages of one run of the program (self.program): captures
    checked not blank, the service's journal of that run, and waiting for the screen to rest."""

    def setUp(self):
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()

    def capture(self, screen, name):
        """A screenshot that is not a blank image, read back."""
        path = screen.screenshot(os.path.join(OUT, f"{name}.png"))
        self.assertGreater(image_facts(path)[2], 16, f"{name}: the capture is a blank image")
        return Capture(path)

    def journal_after(self, seq, call):
        """The program's calls of the operation journaled after seq."""
        return [entry for entry in read_json_lines(SERVICE_JOURNAL)
                if entry["seq"] > seq and entry.get("pid") == self.program.pid and entry.get("call") == call]

    def last_seq(self):
        journal = read_json_lines(SERVICE_JOURNAL)
        return journal[-1]["seq"] if journal else 0

    def wait_steady(self, find, what):
        """Captures until find gives the same thing twice in a row: a page that slides in (500 ms)
        has come to rest where a click will find it."""
        last = [None]

        def steady():
            now = find()
            settled = now is not None and now == last[0]
            last[0] = now
            return now if settled else None
        return wait_until(steady, what, alive=self.program)
