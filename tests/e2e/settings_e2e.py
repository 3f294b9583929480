"""End-to-end tests of the settings and support pages: the installed program, the stand-in host
library and the stand-in service with the demo world, under Xvfb, in namespaces of their own
(scripts/stage.sh --world platform/service/worlds/demo.json):

    scripts/stage.sh --world WORLD BUILD_DIR -- python3 tests/e2e/settings_e2e.py SettingsTest.test_NAME

A user clicks (xdotool) from the main window to the pages; the buttons are found by their look in
the captures. What the pages asked of the service is read from its journal; the captures stay in
/tmp/stage/out for people to look at."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, SERVICE_JOURNAL, Program, Xvfb, image_facts, program_environment,  # noqa: E402
                         read_json_lines, service_control, wait_until)
from screen_pixels import PageSteps, centre, click, windows_of  # noqa: E402

# The main window stands at the top left of the screen without a window manager; its buttons are
# where the home page lays them out (735 x 540: title bar 32, the buttons 64 above the bottom).
SETTINGS_BUTTON = (457, 476)
SUPPORT_BUTTON = (636, 476)
BACK_BUTTON = (24, 54)
MAIN_WINDOW = (0, 0, 735, 540)

# A switch drawn in inverted colours is filled with the button colour, which is also the colour of
# a normal button's text and of the links.
FILLED = (0x00, 0x6D, 0x5C)
BUTTON_TEXT = FILLED
LINK = FILLED
DISABLED = (0xB3, 0xB3, 0xB3)  # an inverted button that is not offered


class SettingsTest(PageSteps, unittest.TestCase):

    def setUp(self):
        self.program = None
        self.shots = 0

    def tearDown(self):
        if self.program:
            self.program.kill()

    def wait_for_filled(self, screen, name, area, width):
        """Captures until a filled button of about the width rests in the area; its rectangle."""
        def found():
            boxes = [box for box in self.capture(screen, name).filled_rectangles(FILLED, area, width - 12)
                     if box[2] <= width + 4 and box[3] >= 20]
            return boxes[0] if boxes else None
        return self.wait_steady(found, f"{name}: a filled button {width} wide")

    def window_of_size(self, screen, width, height):
        def found():
            for window in windows_of(screen.display, self.program.pid):
                if window[3] == width and window[4] == height:
                    return window
            return None
        return wait_until(found, f"a window of {width} x {height}", alive=self.program)

    def start(self, screen):
        self.program = Program("gui", env=program_environment(screen.display))
        self.program.wait_until_running()
        wait_until(lambda: any(entry.get("pid") == self.program.pid and entry.get("call") == "IAppInfoProvider.GetAppInfo"
                               for entry in read_json_lines(SERVICE_JOURNAL)),
                   "the home page's application information", alive=self.program)
        # The connection is checked before the window loads, so the query above can come before the
        # window is on the screen: a click before it is drawn would land on the bare root window.
        self.window_of_size(screen, MAIN_WINDOW[2], MAIN_WINDOW[3])
        wait_until(lambda: image_facts(screen.screenshot(os.path.join(OUT, "home.png")))[2] > 16,
                   "the main window drawn", alive=self.program)

    # Settings: the user turns participation in the cloud network on through the statement dialog;
    # the service is asked with the statement accepted.
    def test_settings_page_and_the_statement_dialog(self):
        service_control("send", '{"cmd": "set-settings", "settings": {"UseTAV": "No"}}')
        with Xvfb() as screen:
            self.start(screen)
            mark = self.last_seq()
            click(screen.display, *SETTINGS_BUTTON)
            # The page's switch for the cloud network, at the left of the list: Enable.
            toggle = self.wait_for_filled(screen, "settings", (10, 76, 200, 464), 116)
            self.assertTrue(self.journal_after(mark, "IVulTaskManager.GetTaskList"), "the page read the components")
            click(screen.display, *centre(toggle))

            dialog = self.window_of_size(screen, 520, 540)
            _, dx, dy, _, _ = dialog
            # Drawn, with nothing answered yet: OK is shown in the disabled colours.
            self.wait_steady(lambda: self.capture(screen, "statement").filled_rectangles(
                DISABLED, (dx + 380, dy + 480, 140, 60), 88) or None, "the statement dialog with OK not offered")
            # The acceptance, the upper of the two answers above the separator line.
            click(screen.display, dx + 40, dy + 425)
            ok = self.wait_for_filled(screen, "statement-accepted", (dx + 380, dy + 480, 140, 60), 100)
            mark = self.last_seq()
            click(screen.display, *centre(ok))

            changes = wait_until(lambda: self.journal_after(mark, "IAppSettingsHandler.SetAppSettings"),
                                 "the change at the service", alive=self.program)
            self.assertEqual(changes[0]["args"]["changes"], [{"name": "UseTAV", "value": "Extended"}])
            self.assertTrue(changes[0]["args"]["acceptTav"])
            self.assertEqual(changes[0]["result"], "0x00000000")
            wait_until(lambda: all(window[3] != 520 for window in windows_of(screen.display, self.program.pid)),
                       "the statement dialog closed", alive=self.program)
            self.capture(screen, "settings-participating")
            self.assertEqual(self.program.stop(), 0, self.program.describe())

    # Support: the page shows the facts, its tracing link opens the tracing page, and turning
    # tracing on asks the service for the level selected.
    def test_support_page_and_tracing(self):
        service_control("send", '{"cmd": "set-settings", "settings": {"TraceLevel": "None"}}')
        with Xvfb() as screen:
            self.start(screen)
            mark = self.last_seq()
            click(screen.display, *SUPPORT_BUTTON)
            wait_until(lambda: self.journal_after(mark, "IAppSettingsHandler.GetAppSettings"),
                       "the support page's settings read", alive=self.program)

            def tracing_link():
                # The link texts below the facts; the last of them is the tracing page's.
                bands = [band for band in self.capture(screen, "support").colour_rows(LINK, (110, 250, 400, 250))
                         if band[1] - band[0] >= 5]
                return bands[-1] if len(bands) >= 3 else None
            top, bottom, left, right = self.wait_steady(tracing_link, "the support page's links")
            mark = self.last_seq()
            click(screen.display, (left + right) // 2, (top + bottom) // 2)

            # Traces are off: the switch offers to turn them on, in the normal colours (its text in
            # the button colour, below the level list).
            def enable_text():
                bands = [band for band in self.capture(screen, "tracing").colour_rows(BUTTON_TEXT, (10, 200, 300, 80))
                         if band[1] - band[0] >= 5]
                return bands[0] if bands else None
            top, bottom, left, right = self.wait_steady(enable_text, "the tracing page's switch")
            self.assertTrue(self.journal_after(mark, "IAppSettingsHandler.GetAppSettings"),
                            "the tracing page read the settings")
            mark = self.last_seq()
            click(screen.display, (left + right) // 2, (top + bottom) // 2)
            changes = wait_until(lambda: self.journal_after(mark, "IAppSettingsHandler.SetAppSettings"),
                                 "the trace level at the service", alive=self.program)
            self.assertEqual(changes[0]["args"]["changes"], [{"name": "TraceLevel", "value": "NotDetailed"}])
            self.assertEqual(changes[0]["result"], "0x00000000")
            # The service announces the change, and the page follows: the switch offers Disable, filled.
            self.wait_for_filled(screen, "tracing-on", (10, 76, 300, 464), 116)
            click(screen.display, *BACK_BUTTON)
            time.sleep(1)
            self.capture(screen, "support-again")
            self.assertEqual(self.program.stop(), 0, self.program.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
