"""End-to-end tests of the product link while the service stops answering: the installed program,
the stand-in host library and the stand-in service, under Xvfb, in namespaces of their own
(scripts/stage.sh):

    scripts/stage.sh BUILD_DIR -- python3 tests/e2e/link_e2e.py LinkTest.test_NAME

The service is hung and resumed through its control channel; what the program did is read from
its traces and from the service's status and journal."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, SERVICE_JOURNAL, Program, Xvfb, image_facts, program_environment,  # noqa: E402
                         read_json_lines, service_control, subscribed_receivers, trace_lines, wait_until)
from screen_pixels import Capture, windows_of  # noqa: E402

# The receivers of what the main window shows: the pop-ups (held by the root document) and the home
# page's application information.
WINDOW_RECEIVERS = ["AppInfoModel", "PopupEventsModel"]

# How long the no-connection page may take to show once the service stops answering: a few ticks
# and one call deadline, with room for the sanitizer build. A window that waits out the remoting's
# 30 s default deadline misses it.
LOSS_SHOWN_BOUND_S = 20

# How long each round holds the hang once the loss shows: several attempts of the program's probe.
HANG_HELD_S = 4

# The size of the pop-up window, and its detection-name red.
POPUP_SIZE = (378, 170)
DETECT_NAME_RED = (0xD8, 0x43, 0x42)

# A threat found in a file: detection type, name and the file's path.
THREAT = ('{"type": 6, "dangerLevel": 2, "initiator": 1, "date": 1700000000, "fields": ['
          '{"field": 19, "kind": "u32", "value": 1},'
          '{"field": 11, "kind": "string", "value": "EICAR-Test-File"},'
          '{"field": 0, "kind": "string", "value": "/home/alice/Downloads/eicar.com"}]}')


def count_traces(text):
    return sum(text in line for line in trace_lines())


class LinkTest(unittest.TestCase):

    def setUp(self):
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()

    def subscriptions_after(self, seq):
        """The receivers that the program subscribed after the service's journal entry seq."""
        return sorted({entry["args"]["receiver"] for entry in read_json_lines(SERVICE_JOURNAL)
                       if entry["seq"] > seq and entry.get("pid") == self.program.pid
                       and entry.get("call") == "IEventSubscriber.Subscribe" and entry["result"] == "0x00000000"})

    def start_subscribed(self, display):
        """Starts the program for an administrator on the display and waits until the main window's
        receivers are subscribed at the service."""
        service_control("set-role", "1")
        self.program = Program("gui", env=program_environment(display))
        self.program.wait_until_running()
        wait_until(lambda: all(name in subscribed_receivers() for name in WINDOW_RECEIVERS),
                   "the main window's subscriptions at the service", alive=self.program)

    def last_seq(self):
        journal = read_json_lines(SERVICE_JOURNAL)
        return journal[-1]["seq"] if journal else 0

    # Each round hangs the service until the window shows the no-connection page, then resumes it:
    # the window comes back and every receiver is subscribed again on the new link. Twice, because
    # which check finds the broken link first (the timer's, or a model's own call) varies.
    def test_hang_shows_no_connection_and_resume_resubscribes(self):
        with Xvfb() as screen:
            self.start_subscribed(screen.display)
            for round_ in range(2):
                losses = count_traces("Connection to service lost!")
                service_control("hang")
                wait_until(lambda: count_traces("Connection to service lost!") > losses,
                           f"round {round_}: the no-connection page while the service hangs",
                           bound_s=LOSS_SHOWN_BOUND_S, alive=self.program)
                # While the service hangs the window stays on that page: nothing takes the hung
                # service for an answering one.
                established = count_traces("Established connection with product")
                time.sleep(HANG_HELD_S)
                self.assertEqual(count_traces("Established connection with product"), established)
                self.assertIsNone(self.program.poll(), self.program.describe())
                shot = screen.screenshot(os.path.join(OUT, f"hung-{round_}.png"))
                self.assertGreater(image_facts(shot)[2], 1, "the capture is a blank image")

                mark = self.last_seq()
                service_control("resume")
                wait_until(lambda: count_traces("Established connection with product") > established,
                           f"round {round_}: the link renewed once the service answers", alive=self.program)
                wait_until(lambda: all(name in subscribed_receivers() for name in WINDOW_RECEIVERS),
                           f"round {round_}: the subscriptions at the service again", alive=self.program)
                self.assertEqual(self.subscriptions_after(mark), WINDOW_RECEIVERS)
                shot = screen.screenshot(os.path.join(OUT, f"resumed-{round_}.png"))
                self.assertGreater(image_facts(shot)[2], 1, "the capture is a blank image")
            self.assertEqual(self.program.stop(), 0, self.program.describe())


    def popup(self, display):
        """(x, y, width, height) of the shown pop-up window, or None."""
        for _, x, y, width, height in windows_of(display, self.program.pid):
            if (width, height) == POPUP_SIZE:
                return x, y, width, height
        return None

    # A threat pop-up the user has not dealt with yet outlives a renewed link: the window goes while
    # the page stack is reset and comes back with the same entry once the main window is back.
    def test_a_pop_up_outlives_a_renewed_link(self):
        with Xvfb() as screen:
            self.start_subscribed(screen.display)
            service_control("emit", THREAT)
            wait_until(lambda: self.popup(screen.display), "the threat's pop-up", alive=self.program)

            losses = count_traces("Connection to service lost!")
            established = count_traces("Established connection with product")
            mark = self.last_seq()
            service_control("drop")
            wait_until(lambda: count_traces("Connection to service lost!") > losses, "the link seen lost",
                       alive=self.program)
            wait_until(lambda: count_traces("Established connection with product") > established,
                       "the link renewed", alive=self.program)
            wait_until(lambda: "PopupEventsModel" in self.subscriptions_after(mark),
                       "the pop-ups subscribed again", alive=self.program)
            wait_until(lambda: self.popup(screen.display), "the same pop-up back", alive=self.program)
            # Shown, not just mapped: the detection name's red is on the screen inside the window
            # (which slides in: its place is read anew each time).
            path = os.path.join(OUT, "pop-up-after-the-renewed-link.png")

            def threat_lines_shown():
                area = self.popup(screen.display)
                return area and Capture(screen.screenshot(path)).colour_rows(DETECT_NAME_RED, area)
            wait_until(threat_lines_shown, "the threat's lines in the pop-up", alive=self.program)
            self.assertEqual(self.program.stop(), 0, self.program.describe())

    def journal_of_program(self, call):
        """The service's journal entries of the call made by the program."""
        return [entry for entry in read_json_lines(SERVICE_JOURNAL)
                if entry.get("pid") == self.program.pid and entry.get("call") == call]

    # A user whom the product grants no role sees the page about missing access. The service gives
    # that user no events: the page's subscription is refused, which the program traces and lives
    # with. Granted a role, the same user gets the main window and its events on the next link.
    def test_a_user_without_a_role_gets_no_events_until_granted_one(self):
        service_control("set-role", "0")
        with Xvfb() as screen:
            self.program = Program("gui", env=program_environment(screen.display))
            self.program.wait_until_running()
            wait_until(lambda: any(entry["result"] == "0x80000045"
                                   for entry in self.journal_of_program("IEventSubscriber.Subscribe")),
                       "the no-access page's subscription refused at the service", alive=self.program)
            wait_until(lambda: count_traces("Cannot subscribe") > 0, "the refusal traced", alive=self.program)
            self.assertGreater(count_traces("GUI does not have access to the product"), 0)
            self.assertEqual(subscribed_receivers(), [])
            self.assertTrue(all(entry["result"] == "0x80000045"
                                for entry in self.journal_of_program("IEventSubscriber.Subscribe")))
            self.assertEqual(self.journal_of_program("IEventStorer.Query"), [])
            wait_until(lambda: windows_of(screen.display, self.program.pid), "the window on the screen",
                       alive=self.program)
            # The picture for people to look at, once the page has come to rest.
            path = os.path.join(OUT, "no-role.png")
            previous = [None]

            def drawn_and_still():
                current = Capture(screen.screenshot(path)).rgb
                same = current == previous[0]
                previous[0] = current
                return same and image_facts(path)[2] > 16
            wait_until(drawn_and_still, "a still picture of the no-access page", alive=self.program)
            self.assertIsNone(self.program.poll(), self.program.describe())

            mark = self.last_seq()
            service_control("set-role", "1")
            service_control("drop")
            wait_until(lambda: all(name in subscribed_receivers() for name in WINDOW_RECEIVERS),
                       "the main window's subscriptions once a role is granted", alive=self.program)
            self.assertEqual(self.subscriptions_after(mark), WINDOW_RECEIVERS)
            self.assertEqual(self.program.stop(), 0, self.program.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
