"""End-to-end test of the protection centre: the installed program, the stand-in host library and
the stand-in service, under Xvfb, in namespaces of their own (scripts/stage.sh):

    scripts/stage.sh BUILD_DIR -- python3 tests/e2e/protection_e2e.py ProtectionTest.test_NAME

The service is given a host with issues through its control channel; the user's clicks are
synthesised with xdotool; what the page shows is read from screenshots, what the click did from the
service's journal."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, SERVICE_JOURNAL, Program, Xvfb, image_facts, program_environment,  # noqa: E402
                         read_json_lines, service_control, subscribed_receivers, wait_until)
from screen_pixels import Capture, centre, click, windows_of  # noqa: E402

# The size of the main window and the height of its title bar.
WINDOW_WIDTH, WINDOW_HEIGHT, TITLE_BAR = 735, 540, 32
# Where a click opens the protection centre: the middle of the status area below the title bar.
STATUS_AREA_CLICK = (WINDOW_WIDTH // 2, TITLE_BAR + 180)
# The fill of a preferred (inverted) button at rest, and disabled: the page's start and enable
# buttons.
BUTTON_FILL = (0x00, 0x6D, 0x5C)
DISABLED_BUTTON_FILL = (0xB3, 0xB3, 0xB3)
# A run of a 116-pixel button's fill in one line is at least this long (the label's lines are
# shorter, and the button's runs above and below them count as one).
BUTTON_LINE_PIXELS = 100

# A host with two issues: file threat protection off and a full scan never run.
TASKS = ('{"cmd": "set-tasks", "taskManager": {"tasks": ['
         '{"id": 1, "name": "File_Threat_Protection", "type": "OAS", "state": 6},'
         '{"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6},'
         '{"id": 6, "name": "Update", "type": "Update", "state": 6}]}}')
APP_INFO = '{"cmd": "set-app-info", "appInfo": {"oasEnabled": false, "lastMyCompScanTime": 0, "basesState": 1}}'


def main_window(display, pid):
    """(x, y) of the program's shown main window on the screen, or None while there is none."""
    for _, x, y, width, height in windows_of(display, pid):
        if (width, height) == (WINDOW_WIDTH, WINDOW_HEIGHT):
            return x, y
    return None


def buttons(shot, origin, fill=BUTTON_FILL):
    """The centres of the filled buttons inside the window at origin, top to bottom."""
    left, top = origin
    area = (left, top + TITLE_BAR, WINDOW_WIDTH, WINDOW_HEIGHT - TITLE_BAR)
    return [centre(box) for box in Capture(shot).filled_rectangles(fill, area, BUTTON_LINE_PIXELS)]


def started_tasks(pid):
    """The keys of the task starts that the program asked the service for, in order."""
    return [entry["args"]["key"] for entry in read_json_lines(SERVICE_JOURNAL)
            if entry.get("pid") == pid and entry.get("call") == "IVulTaskManager.StartTask"]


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
            current = Capture(screen.screenshot(path)).rgb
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
            # The model is there before the page slides in, and a loaded machine can show the home
            # page still for a while after that: wait for the page, not for any still picture.
            def both_issues():
                found = buttons(self.still_screenshot(screen, "protection-center.png"), origin)
                return found if len(found) == 2 else None
            shown = wait_until(both_issues, "the protection centre's two issues on the screen", alive=self.program)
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
