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

# The receivers of what the main window shows: the pop-ups (held by the root document) and the home
# page's application information.
WINDOW_RECEIVERS = ["AppInfoModel", "PopupEventsModel"]

# How long the no-connection page may take to show once the service stops answering: a few ticks
# and one call deadline, with room for the sanitizer build. A window that waits out the remoting's
# 30 s default deadline misses it.
LOSS_SHOWN_BOUND_S = 20

# How long each round holds the hang once the loss shows: several attempts of the program's probe.
HANG_HELD_S = 4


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

    def last_seq(self):
        journal = read_json_lines(SERVICE_JOURNAL)
        return journal[-1]["seq"] if journal else 0

    # Each round hangs the service until the window shows the no-connection page, then resumes it:
    # the window comes back and every receiver is subscribed again on the new link. Twice, because
    # which check finds the broken link first (the timer's, or a model's own call) varies.
    def test_hang_shows_no_connection_and_resume_resubscribes(self):
        service_control("set-role", "1")
        with Xvfb() as screen:
            self.program = Program("gui", env=program_environment(screen.display))
            self.program.wait_until_running()
            wait_until(lambda: all(name in subscribed_receivers() for name in WINDOW_RECEIVERS),
                       "the main window's subscriptions at the service", alive=self.program)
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
