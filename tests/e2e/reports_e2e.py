"""End-to-end test of the reports and statistics pages: the installed program, the stand-in host
library and the stand-in service with the demo world and 10^5 more stored events, under Xvfb, in
namespaces of their own (scripts/stage.sh --world platform/service/worlds/demo.json):

    scripts/stage.sh --world WORLD BUILD_DIR -- python3 tests/e2e/reports_e2e.py ReportsTest.test_NAME

A user clicks (xdotool) from the main window to the reports page, chooses a source, scrolls the
event list until it loads more, types a search and selects an event; an event emitted at the
service then appears at the top of the open list. What the page asked of the service is read from
its journal; the captures stay in /tmp/stage/out for people to look at."""

import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, Program, Xvfb, image_facts, program_environment, service_control,  # noqa: E402
                         wait_until)
from screen_pixels import PageTest, click, windows_of, xdotool  # noqa: E402

# The main window at the top left of the screen (no window manager), 735 x 540; the reports button
# is the first of the home page's four buttons, 64 pixels above the bottom.
REPORTS_BUTTON = (99, 476)
MAIN_WINDOW = (0, 0, 735, 540)
PAGE_TOP = 76  # below the title bar (32) and the page header (44)
MENU = (8, PAGE_TOP + 16, 160, 440)  # the sources menu, inside its frame
MENU_TEXT = (0x00, 0x00, 0x00)  # the labels of the sources not selected
HEADER_LINE = (0xC7, 0xD4, 0xBA)  # the line over the event table and over the detail pane
SEARCH_BORDER = (0xE2, 0xE2, 0xE2)
ROW_HEIGHT = 18
ROWS_AREA_X = (190, 715)  # what the table shows of its rows in the window, left of the scroll bar
STORED_EVENTS = 100000
GENERATED_PER_REQUEST = 10000


class ReportsTest(PageTest):

    def start(self, screen):
        self.program = Program("gui", env=program_environment(screen.display))
        self.program.wait_until_running()

        def main_window():
            return any(w[3] == MAIN_WINDOW[2] and w[4] == MAIN_WINDOW[3]
                       for w in windows_of(screen.display, self.program.pid))
        wait_until(main_window, "the main window", alive=self.program)
        wait_until(lambda: self.journal_after(0, "IAppInfoProvider.GetAppInfo"), "the home page's information",
                   alive=self.program)
        wait_until(lambda: image_facts(screen.screenshot(os.path.join(OUT, "home.png")))[2] > 16,
                   "the main window drawn", alive=self.program)

    def header_lines(self, capture):
        """The rows of the window that hold the table's (and the detail pane's) header line."""
        x = 400
        return [y for y in range(PAGE_TOP, MAIN_WINDOW[3]) if capture.matches(x, y, HEADER_LINE, 6)]

    def row_pixels(self, capture, top, index):
        """The pixels of one row of the event table, the first row's top given."""
        y0 = top + index * ROW_HEIGHT
        return bytes(b for y in range(y0 + 2, y0 + ROW_HEIGHT - 2)
                     for x in range(*ROWS_AREA_X) for b in capture.pixel(x, y))

    def wheel(self, screen, x, y, button, count):
        xdotool(screen.display, "mousemove", "--sync", str(x), str(y))
        xdotool(screen.display, "click", "--repeat", str(count), "--delay", "30", str(button))

    def test_statistics_then_a_source_scrolled_searched_and_a_live_event(self):
        # In parts: the control tool waits 10 s for an answer, which storing all of them at once can
        # outlast in the sanitizer build while other tests load the machine.
        stored = 0
        for part in range(STORED_EVENTS // GENERATED_PER_REQUEST):
            answer = service_control("send", json.dumps({"cmd": "events-generate", "count": GENERATED_PER_REQUEST,
                                                         "seed": 5 + part, "days": 0}))
            stored += answer.get("stored", 0)
        self.assertEqual(stored, STORED_EVENTS, answer)
        with Xvfb() as screen:
            self.start(screen)
            mark = self.last_seq()
            click(screen.display, *REPORTS_BUTTON)

            # Opened without a source: the statistics, read from the service as the page was made.
            wait_until(lambda: self.journal_after(mark, "IVulTaskManager.GetOdsStatistics"),
                       "the on-demand scan counters read", alive=self.program)
            statistic = self.journal_after(mark, "IVulTaskManager.GetStatistic")
            self.assertTrue(statistic, "the file threat protection counters read")
            self.assertEqual(statistic[0]["result"], "0x00000000")

            def menu_labels():
                bands = [band for band in self.capture(screen, "statistics").colour_rows(MENU_TEXT, MENU)
                         if band[1] - band[0] >= 5]
                return bands if len(bands) >= 10 else None
            labels = self.wait_steady(menu_labels, "the sources menu beside the statistics")

            # The first source below the statistics entry: the system audit.
            top, bottom, left, right = labels[0]
            mark = self.last_seq()
            click(screen.display, (left + right) // 2, (top + bottom) // 2)
            first = wait_until(lambda: self.journal_after(mark, "IEventStorer.Query"), "the first batch asked for",
                               alive=self.program)
            self.assertEqual(first[0]["outs"]["count"], 100, first[0])

            def table_top():
                lines = self.header_lines(self.capture(screen, "event-list"))
                return lines[0] + 1 if lines else None
            rows_top = self.wait_steady(table_top, "the event table drawn")

            # Scrolled down until the next batch is asked for: older than the last event shown.
            mark = self.last_seq()

            def more_asked():
                self.wheel(screen, 450, rows_top + 100, 5, 15)
                return [entry for entry in self.journal_after(mark, "IEventStorer.Query")
                        if any(c["field"] == "EventId" and c["relation"] == "<" for c in entry["args"]["conditions"])]
            more = wait_until(more_asked, "the next batch asked for", alive=self.program)
            self.assertEqual(more[0]["outs"]["count"], 100, more[0])
            self.assertLess(more[0]["outs"]["firstId"], first[0]["outs"]["lastId"])
            self.wheel(screen, 450, rows_top + 100, 4, 120)

            # A search: typed into the box at the right of the period, applied after the typing
            # stopped, as one reload.
            capture = self.capture(screen, "before-search")
            border = [y for y in range(PAGE_TOP, rows_top) if capture.matches(700, y, SEARCH_BORDER, 4)]
            self.assertTrue(border, "the search box's border")
            mark = self.last_seq()
            click(screen.display, 700, border[0] + 11)
            xdotool(screen.display, "type", "--delay", "50", "alice")
            def reloads():
                # A reload starts from the newest event again; the list it gives may be too short to
                # fill the table, which then asks for more (older than its last event).
                return [entry for entry in self.journal_after(mark, "IEventStorer.Query")
                        if not any(c["field"] == "EventId" for c in entry["args"]["conditions"])]
            wait_until(reloads, "the search's reload", alive=self.program)
            time.sleep(1.5)
            self.assertEqual(len(reloads()), 1, "one reload for the whole text")
            self.wheel(screen, 450, rows_top + 100, 4, 120)

            # An event selected: the third row.
            click(screen.display, 450, rows_top + 2 * ROW_HEIGHT + ROW_HEIGHT // 2)
            time.sleep(1)
            before = self.capture(screen, "selected")

            # An event of the source, of the user searched for, emitted at the service: on top.
            emitted = service_control("send", json.dumps({"cmd": "emit", "event": {
                "type": 4, "dangerLevel": 4, "initiator": 1, "date": int(time.time()),
                "user": {"id": 1000, "name": "alice"}, "fields": []}}))
            self.assertGreaterEqual(emitted.get("delivered", 0), 1, emitted)

            def moved_down():
                after = self.capture(screen, "live-event")
                return (self.row_pixels(after, rows_top, 1) == self.row_pixels(before, rows_top, 0)
                        and self.row_pixels(after, rows_top, 0) != self.row_pixels(before, rows_top, 0))
            wait_until(moved_down, "the emitted event on top of the list", bound_s=30, alive=self.program)

            # The detail pane below the table: the page scrolls down within the window.
            self.wheel(screen, 80, 400, 5, 20)

            def pane_shown():
                # The lowest header line is the pane's (the table's has scrolled out of the window),
                # with the pane's rows in light grey below it.
                capture = self.capture(screen, "event-details")
                lines = self.header_lines(capture)
                if not lines or lines[-1] < PAGE_TOP + 100:
                    return None
                below = [band for band in capture.colour_rows((0x97, 0x97, 0x97), (190, lines[-1] + 4, 500, 220))
                         if band[1] - band[0] >= 5]
                return (lines[-1], len(below)) if below else None
            _, detail_lines = self.wait_steady(pane_shown, "the detail pane with its rows")
            self.assertGreaterEqual(detail_lines, 3, "the event id, date and severity at least")
            self.assertEqual(self.program.stop(), 0, self.program.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
