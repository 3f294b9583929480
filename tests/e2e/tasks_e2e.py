"""End-to-end test of the scan page: the installed program, the stand-in host library and the
stand-in service with the demo world, under Xvfb, in namespaces of their own
(scripts/stage.sh --world platform/service/worlds/demo.json):

    scripts/stage.sh --world WORLD BUILD_DIR -- python3 tests/e2e/tasks_e2e.py TasksTest.test_NAME

A user clicks (xdotool) the main window's scan tab and a scan's start button; the start is read
from the service's journal, the running task from the page's progress bar in the captures, which
stay in /tmp/stage/out for people to look at."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, Program, Xvfb, image_facts, program_environment, service_control,  # noqa: E402
                         subscribed_receivers, wait_until)
from screen_pixels import PageTest, click, windows_of, xdotool  # noqa: E402

WINDOW_WIDTH, WINDOW_HEIGHT, TITLE_BAR = 735, 540, 32
# The scan tab, the left of the two above the home page's buttons (344 x 118, 16 px in).
SCAN_TAB = (16 + 344 // 2, 444 - 118 // 2)
# A normal button's text and a progress bar's filling share the button colour.
BUTTON_TEXT = (0x00, 0x6D, 0x5C)
# The start/stop buttons stand at the left of their rows (20 px in, 116 wide); the report buttons
# right of them; the progress bars right of those.
START_COLUMN = (30, TITLE_BAR + 40, 96, WINDOW_HEIGHT - TITLE_BAR - 40)
START_TEXT_RIGHT = 110
PROGRESS_COLUMN = (290, TITLE_BAR + 40, 300, WINDOW_HEIGHT - TITLE_BAR - 40)


class TasksTest(PageTest):

    def start(self, screen):
        self.program = Program("gui", env=program_environment(screen.display))
        self.program.wait_until_running()

        def main_window():
            return any((w[3], w[4]) == (WINDOW_WIDTH, WINDOW_HEIGHT) for w in windows_of(screen.display, self.program.pid))
        wait_until(main_window, "the main window", alive=self.program)
        wait_until(lambda: image_facts(screen.screenshot(os.path.join(OUT, "home.png")))[2] > 16,
                   "the main window drawn", alive=self.program)

    # The scan page, opened from the home page's scan tab: the full scan started from its button
    # reaches the service, and the row shows the run.
    def test_a_scan_started_from_the_scan_page(self):
        # Long enough a run for the page to be seen running.
        service_control("send", '{"cmd": "set-tasks", "taskManager": {"runSeconds": 120}}')
        with Xvfb() as screen:
            self.start(screen)
            mark = self.last_seq()
            click(screen.display, *SCAN_TAB)
            wait_until(lambda: self.journal_after(mark, "IVulTaskManager.GetTaskList"), "the scan page's task list",
                       alive=self.program)
            wait_until(lambda: "TaskListModel" in subscribed_receivers(), "the scan page's subscription",
                       alive=self.program)

            def start_buttons():
                # "Start" is short; the custom scan's row has only its report button, whose longer
                # text reaches into the column too.
                bands = self.capture(screen, "scan-page").colour_rows(BUTTON_TEXT, START_COLUMN)
                return tuple(band for band in bands if band[1] - band[0] >= 5 and band[3] < START_TEXT_RIGHT) or None
            bands = self.wait_steady(start_buttons, "the start buttons of the scans")
            # The rows: the custom scan that is gone (no start button), then the full scan.
            top, bottom, left, right = bands[0]
            mark = self.last_seq()
            click(screen.display, (left + right) // 2, (top + bottom) // 2)
            starts = wait_until(lambda: self.journal_after(mark, "IVulTaskManager.StartTask"), "the start at the service",
                                alive=self.program)
            self.assertEqual(starts[0]["args"]["key"], "2")
            self.assertEqual(starts[0]["result"], "0x00000000")

            def running():
                shot = self.capture(screen, "scan-running")
                return shot.filled_rectangles(BUTTON_TEXT, PROGRESS_COLUMN, 4) or None
            bar = wait_until(running, "the full scan's progress bar filling", alive=self.program)
            self.assertLessEqual(bar[0][3], 20, "a progress bar is 16 px high")
            self.assertLess(bar[0][2], 150, "a scan of two minutes has just begun: the bar is far from full")
            tasks = service_control("status")["world"]["taskManager"]["tasks"]
            self.assertEqual([t["state"] for t in tasks if t["id"] == 2], [1])
            self.assertEqual(self.program.stop(), 0, self.program.describe())

    # Rows scrolled up out of the list go under the page's header, never over the window's title
    # bar above it.
    def test_rows_scrolled_up_stay_below_the_title_bar(self):
        # Enough scans for the list to scroll well past its top.
        tasks = [{"id": task_id, "name": f"Scan_{task_id}", "type": "ODS", "state": 6} for task_id in range(30, 40)]
        service_control("send", json.dumps({"cmd": "set-tasks", "taskManager": {"tasks": tasks}}))
        with Xvfb() as screen:
            self.start(screen)
            title_bar = self.capture(screen, "home-title-bar")
            click(screen.display, *SCAN_TAB)
            wait_until(lambda: self.journal_after(0, "IVulTaskManager.GetTaskList"), "the scan page's task list",
                       alive=self.program)

            # The report buttons' texts, one a row.
            report_column = (160, TITLE_BAR + 40, 120, WINDOW_HEIGHT - TITLE_BAR - 40)

            def rows(name="scan-page"):
                bands = self.capture(screen, name).colour_rows(BUTTON_TEXT, report_column)
                return tuple(bands) if len(bands) >= 2 else None
            first = self.wait_steady(rows, "the rows of the scan page")
            # One wheel step at a time: a row that the list's top edge cuts shows its upper part
            # wherever it is not clipped, at some of the steps.
            for step in range(12):
                xdotool(screen.display, "mousemove", "--sync", str(WINDOW_WIDTH // 2), str(WINDOW_HEIGHT // 2),
                        "click", "5")
                xdotool(screen.display, "mousemove", "--sync", "0", "799")
                shot = self.capture(screen, f"scan-scrolled-{step}")
                changed = [(x, y) for y in range(TITLE_BAR) for x in range(WINDOW_WIDTH)
                           if shot.pixel(x, y) != title_bar.pixel(x, y)]
                self.assertEqual(changed[:5], [], f"wheel step {step}: rows drawn over the title bar")
            self.assertNotEqual(rows(f"scan-scrolled-{step}"), first, "the list scrolled")
            self.assertEqual(self.program.stop(), 0, self.program.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
