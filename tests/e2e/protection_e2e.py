"""End-to-end test of the protection centre: the installed program, the stand-in host library and
the stand-in service, under Xvfb, in namespaces of their own (scripts/stage.sh):

    scripts/stage.sh BUILD_DIR -- python3 tests/e2e/protection_e2e.py ProtectionTest.test_NAME

The service is given a host with issues through its control channel; the user's clicks are
synthesised with xdotool; what the page shows is read from screenshots, what the click did from the
service's journal."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, SERVICE_JOURNAL, Program, Xvfb, image_facts, program_environment,  # noqa: E402
                         read_json_lines, service_control, subscribed_receivers, wait_until)

# The size of the main window and the height of its title bar.
WINDOW_WIDTH, WINDOW_HEIGHT, TITLE_BAR = 735, 540, 32
# Where a click opens the protection centre: the middle of the status area below the title bar.
STATUS_AREA_CLICK = (WINDOW_WIDTH // 2, TITLE_BAR + 180)
# The fill of a preferred (inverted) button at rest, and disabled: the page's start and enable
# buttons.
BUTTON_FILL = (0x00, 0x6D, 0x5C)
DISABLED_BUTTON_FILL = (0xB3, 0xB3, 0xB3)
# A line of a 116-pixel button holds at least this many pixels of its fill (the label takes some).
BUTTON_LINE_PIXELS = 60

# A host with two issues: file threat protection off and a full scan never run.
TASKS = ('{"cmd": "set-tasks", "taskManager": {"tasks": ['
         '{"id": 1, "name": "File_Threat_Protection", "type": "OAS", "state": 6},'
         '{"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6},'
         '{"id": 6, "name": "Update", "type": "Update", "state": 6}]}}')
APP_INFO = '{"cmd": "set-app-info", "appInfo": {"oasEnabled": false, "lastMyCompScanTime": 0, "basesState": 1}}'


def xdotool(display, *args):
    done = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), capture_output=True,
                          text=True, timeout=30)
    if done.returncode != 0:
        raise AssertionError(f"xdotool {' '.join(args)}: {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


def main_window(display, pid):
    """(x, y) of the program's shown main window on the screen, or None while there is none."""
    try:
        ids = xdotool(display, "search", "--onlyvisible", "--pid", str(pid)).split()
    except AssertionError:
        return None
    for window in ids:
        geometry = dict(line.split("=", 1) for line in
                        xdotool(display, "getwindowgeometry", "--shell", window).split())
        if (int(geometry["WIDTH"]), int(geometry["HEIGHT"])) == (WINDOW_WIDTH, WINDOW_HEIGHT):
            return int(geometry["X"]), int(geometry["Y"])
    return None


def click(display, x, y):
    """A click at x, y; then the pointer leaves the window, so that no button shows its hover."""
    xdotool(display, "mousemove", "--sync", str(x), str(y), "click", "1", "mousemove", "--sync", "1270", "790")


def buttons(shot, origin, fill=BUTTON_FILL):
    """The centres of the filled buttons inside the window at origin, top to bottom: bands of lines
    that hold a button's fill."""
    data = pixels_of(shot)
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields = data.split(maxsplit=4)
    width = int(fields[1])
    pixels = fields[4]
    left, top = origin
    bands, current = [], None
    for y in range(top + TITLE_BAR, top + WINDOW_HEIGHT):
        xs = [x for x in range(left, left + WINDOW_WIDTH)
              if tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) == fill]
        if len(xs) >= BUTTON_LINE_PIXELS:
            if current and current["bottom"] == y - 1:
                current["bottom"] = y
            else:
                current = {"top": y, "bottom": y, "left": min(xs), "right": max(xs)}
                bands.append(current)
    return [((b["left"] + b["right"]) // 2, (b["top"] + b["bottom"]) // 2) for b in bands]


def started_tasks(pid):
    """The keys of the task starts that the program asked the service for, in order."""
    return [entry["args"]["key"] for entry in read_json_lines(SERVICE_JOURNAL)
            if entry.get("pid") == pid and entry.get("call") == "IVulTaskManager.StartTask"]


def pixels_of(shot):
    return subprocess.run(["convert", shot, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout


class ProtectionTest(unittest.TestCase):

    def setUp(self):
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()

    def still_screenshot(self, screen, name):
        """A screenshot once nothing moves any more (the page stack slides pages in): the same
        picture twice in a row. Checked not blank."""
        path = os.path.join(OUT, name)
        previous = [None]

        def same_twice():
            current = pixels_of(screen.screenshot(path))
            same = current == previous[0]
            previous[0] = current
            return same
        wait_until(same_twice, f"{name}: a still picture", alive=self.program)
        self.assertGreater(image_facts(path)[2], 1, "the capture is a blank image")
        return path

    # The protection centre opened from the main window's status area shows the host's two issues;
    # the enable button of the first starts file threat protection at the service, and its issue
    # goes while the other stays.
    def test_opened_from_the_status_area_shows_the_issues_and_enables_protection(self):
        service_control("set-role", "1")
        service_control("send", TASKS)
        service_control("send", APP_INFO)
        with Xvfb() as screen:
            self.program = Program("gui", env=program_environment(screen.display))
            self.program.wait_until_running()
            # The pop-ups subscribe once the home page is there (the no-connection page has an
            # application-information model too).
            wait_until(lambda: all(name in subscribed_receivers() for name in ("AppInfoModel", "PopupEventsModel")),
                       "the main window at the service", alive=self.program)
            origin = wait_until(lambda: main_window(screen.display, self.program.pid), "the main window on the screen",
                                alive=self.program)
            self.still_screenshot(screen, "main-window.png")

            def opened():
                if "ProtectionStateModel" in subscribed_receivers():
                    return True
                click(screen.display, origin[0] + STATUS_AREA_CLICK[0], origin[1] + STATUS_AREA_CLICK[1])
                return False
            wait_until(opened, "the protection centre's model after a click on the status area", alive=self.program)
            # Both issues show their buttons at the page's left margin: enable, then start the scan.
            shot = self.still_screenshot(screen, "protection-center.png")
            shown = buttons(shot, origin)
            self.assertEqual(len(shown), 2, shown)
            self.assertEqual(len(set(x for x, _ in shown)), 1, shown)
            # (The page has come to rest at the window's left edge: the buttons 20 pixels in.)
            self.assertLessEqual(abs(shown[0][0] - origin[0] - (20 + 116 // 2)), 1, shown)

            click(screen.display, shown[0][0], shown[0][1])
            wait_until(lambda: started_tasks(self.program.pid) == ["File_Threat_Protection"],
                       "the start of file threat protection at the service", alive=self.program)
            self.assertTrue(service_control("status")["world"]["appInfo"]["oasEnabled"])
            # The issue goes with its button (disabled by the click); the scan's stays.
            wait_until(lambda: len(buttons(screen.screenshot(os.path.join(OUT, "protection-enabled.png")), origin)) == 1
                       and not buttons(os.path.join(OUT, "protection-enabled.png"), origin, DISABLED_BUTTON_FILL),
                       "only the scan's issue left", alive=self.program)
            self.still_screenshot(screen, "protection-enabled.png")
            self.assertEqual(len(buttons(os.path.join(OUT, "protection-enabled.png"), origin)), 1)
            self.assertEqual(self.program.stop(), 0, self.program.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
