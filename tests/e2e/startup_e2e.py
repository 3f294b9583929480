"""End-to-end tests of the start-up and the end of mivo-gui: the installed program, the stand-in
host library and the stand-in service, under Xvfb. Each test runs in namespaces of its own made by
scripts/stage.sh:

    scripts/stage.sh BUILD_DIR -- python3 tests/e2e/startup_e2e.py StartupTest.test_NAME

What a test leaves (screenshots, the program's output, the host journal) is in /tmp/stage/out inside,
WORK/tmp/stage/out outside; the traces are in WORK/var-log-orvane."""

import json
import os
import signal
import stat
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (HOST_LIBRARY, OUT, SCREEN_HEIGHT, SCREEN_WIDTH, STAGE, Program, Xvfb,  # noqa: E402
                         image_facts, program_environment, read_json_lines, trace_lines, wait_until)


def host_journal(name):
    return os.path.join(OUT, f"{name}-host-journal.jsonl")


def lock_file():
    return f"/tmp/.mivo-gui-{os.getuid()}.pid"


def lock_holder():
    """The text of the single-instance lock file, or None when there is none."""
    try:
        with open(lock_file(), encoding="ascii") as f:
            return f.read()
    except FileNotFoundError:
        return None


class StartupTest(unittest.TestCase):

    def setUp(self):
        self.programs = []

    def tearDown(self):
        for program in self.programs:
            program.kill()

    def start(self, name, display):
        program = Program(name, env=program_environment(display, host_journal(name)))
        self.programs.append(program)
        return program

    def test_starts_and_keeps_running(self):
        with Xvfb() as screen:
            program = self.start("gui", screen.display)
            program.wait_until_running()
            # A moment for the window to be drawn, for the people who look at the picture; the
            # checks below hold whatever the window shows.
            time.sleep(2)
            shot = screen.screenshot(os.path.join(OUT, "screenshot.png"))
            self.assertIsNone(program.poll(), program.describe())
            width, height, colours = image_facts(shot)
            self.assertEqual((width, height), (SCREEN_WIDTH, SCREEN_HEIGHT))
            self.assertGreater(colours, 1, "the capture is a blank image")
            self.assertEqual(program.stop(), 0, program.describe())

    def test_home_and_caches_in_the_stage(self):
        # What the program and its libraries keep per user (Qt's and Mesa's shader caches, the
        # program's cache folder) goes to the stage's home, not to that of whoever runs the tests.
        home = os.path.realpath(os.environ["HOME"])
        self.assertTrue(home.startswith(os.path.realpath(STAGE) + os.sep), home)
        for name in ("XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            folder = os.path.realpath(os.environ[name])
            self.assertTrue(folder.startswith(home + os.sep), f"{name}={folder}")
            self.assertTrue(os.path.isdir(folder), name)
        cache = os.environ["XDG_CACHE_HOME"]
        before = set(os.listdir(cache))
        with Xvfb() as screen:
            program = self.start("gui", screen.display)
            program.wait_until_running()
            time.sleep(2)  # the window is drawn, and the caches are written
            self.assertEqual(program.stop(), 0, program.describe())
        self.assertGreater(set(os.listdir(cache)) - before, set(), "nothing was cached in the stage's home")

    def test_second_start_signals_first(self):
        with Xvfb() as screen:
            first = self.start("first", screen.display)
            first.wait_until_running()
            second = self.start("second", screen.display)
            self.assertEqual(second.wait(), 0, second.describe())
            self.assertEqual(second.stdout(), f"Already running instance with pid {first.pid} has been notified\n")
            self.assertEqual(second.stderr(), "")
            # The second never reached the host library.
            self.assertEqual(read_json_lines(host_journal("second")), [])
            # The first took SIGUSR1 as "show the windows" and goes on running.
            wait_until(lambda: any(f"Signal {int(signal.SIGUSR1)} received" in line for line in trace_lines()),
                       "the first instance's trace of SIGUSR1", alive=first)
            self.assertIsNone(first.poll(), first.describe())
            self.assertEqual(first.stop(), 0, first.describe())

    def test_lock_planted_by_another_user_moves_to_the_runtime_folder(self):
        # Another user puts a FIFO of their own where the lock file goes. The program leaves it alone
        # and takes the lock in the user's runtime folder, where a second start finds it.
        os.mkfifo(lock_file(), 0o666)
        try:
            os.chown(lock_file(), 4242, 4242)
        except PermissionError:
            pass  # not root: a FIFO of one's own is refused all the same
        owner = os.lstat(lock_file()).st_uid
        moved = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.path.basename(lock_file()))
        with Xvfb() as screen:
            first = self.start("first", screen.display)
            first.wait_until_running()
            self.assertIn(f"the lock is taken in {moved} instead\n", first.stderr())
            with open(moved, encoding="ascii") as f:
                self.assertEqual(f.read(), str(first.pid))
            second = self.start("second", screen.display)
            self.assertEqual(second.wait(), 0, second.describe())
            self.assertEqual(second.stdout(), f"Already running instance with pid {first.pid} has been notified\n")
            self.assertEqual(read_json_lines(host_journal("second")), [])
            wait_until(lambda: any(f"Signal {int(signal.SIGUSR1)} received" in line for line in trace_lines()),
                       "the first instance's trace of SIGUSR1", alive=first)
            self.assertEqual(first.stop(), 0, first.describe())
        self.assertFalse(os.path.exists(moved), "the moved lock file is left behind")
        planted = os.lstat(lock_file())
        self.assertTrue(stat.S_ISFIFO(planted.st_mode))
        self.assertEqual(planted.st_uid, owner)

    def test_first_frame_shows_the_home_page(self):
        # Qt's scene-graph timing lines on standard error tell when a frame has been drawn; the
        # program is stopped right after the first frame that drew a scene, so that the capture
        # shows that frame and nothing later.
        with Xvfb() as screen:
            program = Program("gui", env=program_environment(screen.display, host_journal("gui"),
                                                                QSG_RENDER_TIMING="1"))
            self.programs.append(program)
            wait_until(lambda: first_scene_frame(program.stderr()), "the first frame", alive=program)
            os.kill(program.pid, signal.SIGSTOP)
            try:
                shot = screen.screenshot(os.path.join(OUT, "first-frame.png"))
            finally:
                os.kill(program.pid, signal.SIGCONT)
            # The status area of the home page: the stand-in's world is protected well, which the
            # page shows in green; the no-connection page shows the same area in red.
            red, green, _ = pixel(shot, 100, 100)
            self.assertGreater(green, red, f"the first frame shows the no-connection page (see {shot})")
            self.assertEqual(program.stop(), 0, program.describe())

    def test_missing_host_library(self):
        os.remove(HOST_LIBRARY)
        with Xvfb() as screen:
            program = self.start("gui", screen.display)
            self.assertEqual(program.wait(), 1, program.describe())
        self.assertIn("Cannot create application loader. Code: 80010100\n", program.stderr())
        self.assertIsNone(lock_holder(), "the lock file is left behind")

    def test_no_display(self):
        program = self.start("gui", display=None)
        self.assertEqual(program.wait(), 1, program.describe())
        # The host library was loaded, but the application never ran.
        calls = [entry["call"] for entry in read_json_lines(host_journal("gui"))]
        self.assertNotIn("ApplicationLoader.RunApplication", calls)

    def check_ends_with_0_on(self, number):
        with Xvfb() as screen:
            program = self.start("gui", screen.display)
            program.wait_until_running()
            self.assertEqual(lock_holder(), str(program.pid))
            self.assertEqual(program.stop(number), 0, program.describe())
        self.assertIsNone(lock_holder(), "the lock file is left behind")

    def test_sigint_ends_with_0(self):
        self.check_ends_with_0_on(signal.SIGINT)

    def test_sigterm_ends_with_0(self):
        self.check_ends_with_0_on(signal.SIGTERM)

    def test_host_journal_shows_start_and_end_in_order(self):
        with Xvfb() as screen:
            program = self.start("gui", screen.display)
            program.wait_until_running()
            self.assertEqual(program.stop(), 0, program.describe())
        journal = read_json_lines(host_journal("gui"))
        self.assertTrue(journal, "the host library wrote no journal")
        self.assertEqual({entry["pid"] for entry in journal}, {program.pid})
        self.assertEqual([entry["seq"] for entry in journal], sorted(entry["seq"] for entry in journal))
        calls = [f'{entry["call"]} {json.dumps(entry.get("args", {}))[:100]}' for entry in journal]
        position = 0
        for entry in journal:
            if position < len(EXPECTED_HOST_CALLS) and matches(entry, *EXPECTED_HOST_CALLS[position]):
                position += 1
        self.assertEqual(position, len(EXPECTED_HOST_CALLS),
                         f"from {EXPECTED_HOST_CALLS[position] if position < len(EXPECTED_HOST_CALLS) else ''} on,"
                         f" the calls are missing or out of order; the journal holds:\n" + "\n".join(calls))


def first_scene_frame(text):
    """True when Qt's scene-graph timing lines in text show a frame that drew a scene: a "Frame
    rendered" line after a "time in renderer" line (the windows that have nothing to draw yet report
    frames too)."""
    drawn = text.find("qt.scenegraph.time.renderer: time in renderer")
    return drawn >= 0 and text.find("qt.scenegraph.time.renderloop: Frame rendered", drawn) >= 0


def pixel(path, x, y):
    """(red, green, blue) of one pixel of an image file, 0 to 255 each."""
    text = subprocess.run(["convert", path, "-format", f"%[fx:int(255*p{{{x},{y}}}.r)] %[fx:int(255*p{{{x},{y}}}.g)] "
                           f"%[fx:int(255*p{{{x},{y}}}.b)]", "info:"], check=True, capture_output=True, text=True).stdout
    return tuple(int(v) for v in text.split())


def matches(entry, call, args):
    """True when the journal entry is the call and its arguments hold the given values; a nested
    dict of values is matched the same way."""
    def holds(actual, wanted):
        if isinstance(wanted, dict):
            return isinstance(actual, dict) and all(k in actual and holds(actual[k], v) for k, v in wanted.items())
        return actual == wanted
    return entry.get("call") == call and holds(entry.get("args", {}), args)


# The host calls of one whole run, in order, with some of their arguments (other calls may come
# between them): the program loads the library and has the loader run the application object,
# which reports Starting, takes the root locator, starts the service manager, takes the transport
# and the tracer, connects to the service's control socket; at its end it closes the transport and
# stops the service manager, then the loader returns 0 and the library is unloaded with no object
# of it left alive.
EXPECTED_HOST_CALLS = [
    ("oxaGetObjectFactory", {}),
    ("ObjectFactory.CreateInstance", {"result": "0x00000000"}),
    ("ApplicationLoader.RunApplication", {"controller": True, "startFlags": 1,
                                          "traceSettings": {"fileTrace": {"level": 800}}}),
    ("StateReporter.StateChanged", {"state": 1, "waitHint": 1000}),
    ("InfrastructureLoader.GetRootServiceLocator", {"result": "0x00000000"}),
    ("InfrastructureLoader.StartServiceManager", {"result": "0x00000000", "config": {
        "settingsStoragePath": "/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_settings.vdat"}}),
    ("RootLocator.GetInterface", {"iid": "0xb807f8e2"}),
    ("RootLocator.GetInterface", {"iid": "0x6ef3329b"}),
    ("ConnectionFactory.CreateRemoteRpc", {"address": "/var/run/bl4control"}),
    ("TransportInitializer.Deinitialize", {}),
    ("InfrastructureLoader.StopServiceManager", {"result": "0x00000000"}),
    ("ApplicationLoader.RunApplication.Returned", {"result": "0x00000000"}),
    ("ApplicationLoader.Destroyed", {}),
    ("Library.Unload", {"liveObjects": 0}),
]


if __name__ == "__main__":
    unittest.main(verbosity=2)
